// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @alloc
func.func @alloc() {
  // CHECK: kordo.alloc_nbarrier 16{{$}}
  // GENERIC: "kordo.alloc_nbarrier"() <{nbarrier_num = 16 : i64}> : () -> ()
  kordo.alloc_nbarrier 16
  // Every 64-bit value is accepted.
  // CHECK: kordo.alloc_nbarrier 0{{$}}
  kordo.alloc_nbarrier 0
  // CHECK: kordo.alloc_nbarrier -1{{$}}
  // GENERIC: "kordo.alloc_nbarrier"() <{nbarrier_num = -1 : i64}> : () -> ()
  kordo.alloc_nbarrier -1
  // CHECK: kordo.alloc_nbarrier 9223372036854775807 {t.a = 1 : i32}{{$}}
  kordo.alloc_nbarrier 9223372036854775807 {t.a = 1 : i32}
  // The dictionary's entry replaces the number when the operation is made.
  // CHECK: kordo.alloc_nbarrier 4{{$}}
  kordo.alloc_nbarrier 16 {nbarrier_num = 4}
  return
}
