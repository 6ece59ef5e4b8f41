// Slices nest at most 256 deep: a deeper chain is one diagnostic, however it
// is written and however deep it goes, in text nested in place, through
// aliases, and in bytecode (which keeps the chain as text). The inputs are
// generated: test/Utils/nested-slices.py.

// RUN: %python %S/../../../Utils/nested-slices.py --depth 256 | kordo-opt | FileCheck %s --check-prefix=LIMIT
// RUN: %python %S/../../../Utils/nested-slices.py --depth 256 --aliases | kordo-opt | FileCheck %s --check-prefix=LIMIT
// LIMIT: module attributes {t.a = #kordo.slice<#kordo.slice<
// LIMIT-SAME: #kordo.layout<inst_data = [8, 16]>, dims = []>, dims = []>

// RUN: %python %S/../../../Utils/nested-slices.py --depth 257 > %t.257.mlir
// RUN: not kordo-opt %t.257.mlir 2>&1 | FileCheck %s --check-prefix=DEEP
// RUN: %python %S/../../../Utils/nested-slices.py --depth 100000 > %t.deep.mlir
// RUN: not kordo-opt %t.deep.mlir 2>&1 | FileCheck %s --check-prefix=DEEP
// RUN: %python %S/../../../Utils/nested-slices.py --depth 257 --aliases > %t.aliases.mlir
// RUN: not kordo-opt %t.aliases.mlir 2>&1 | FileCheck %s --check-prefix=DEEP
// RUN: %python %S/../../../Utils/nested-slices.py --depth 100000 --aliases > %t.aliases.deep.mlir
// RUN: not kordo-opt %t.aliases.deep.mlir 2>&1 | FileCheck %s --check-prefix=DEEP
// Partly through aliases, partly in place.
// RUN: %python %S/../../../Utils/nested-slices.py --depth 250 --aliases --nested 6 | kordo-opt | FileCheck %s --check-prefix=LIMIT
// RUN: %python %S/../../../Utils/nested-slices.py --depth 250 --aliases --nested 10 > %t.mixed.mlir
// RUN: not kordo-opt %t.mixed.mlir 2>&1 | FileCheck %s --check-prefix=DEEP
// RUN: %python %S/../../../Utils/nested-slices.py --depth 256 --aliases --nested 256 > %t.mixed.deep.mlir
// RUN: not kordo-opt %t.mixed.deep.mlir 2>&1 | FileCheck %s --check-prefix=DEEP

// RUN: %python %S/../../../Utils/nested-slices.py --depth 1 | kordo-opt -emit-bytecode -o %t.1.mlirbc
// RUN: %python %S/../../../Utils/nested-slices.py --depth 256 --bytecode %t.1.mlirbc > %t.256.mlirbc
// RUN: kordo-opt %t.256.mlirbc | FileCheck %s --check-prefix=LIMIT
// RUN: %python %S/../../../Utils/nested-slices.py --depth 100000 --bytecode %t.1.mlirbc > %t.deep.mlirbc
// RUN: not kordo-opt %t.deep.mlirbc 2>&1 | FileCheck %s --check-prefix=DEEP

// DEEP: error: expected at most 256 nested slices
// DEEP-NOT: error:
