// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @init
func.func @init(%a: i8, %b: i8) {
  // CHECK: kordo.init_nbarrier %{{.*}}, %{{.*}} : i8, i8 -> !kordo.nbarrier{{$}}
  // GENERIC: "kordo.init_nbarrier"(%{{.*}}, %{{.*}}) : (i8, i8) -> !kordo.nbarrier
  %0 = kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier
  // CHECK: kordo.init_nbarrier %{{.*}}, %{{.*}} {t.a} : i8, i8 -> !kordo.nbarrier{{$}}
  // GENERIC: "kordo.init_nbarrier"(%{{.*}}, %{{.*}}) {t.a} : (i8, i8) -> !kordo.nbarrier
  %1 = kordo.init_nbarrier %b, %a {t.a} : i8, i8 -> !kordo.nbarrier
  return
}
