// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @signal
func.func @signal(%b: !kordo.nbarrier) {
  // CHECK: kordo.nbarrier_arrive %{{.*}} : !kordo.nbarrier{{$}}
  // GENERIC: "kordo.nbarrier_arrive"(%{{.*}}) : (!kordo.nbarrier) -> ()
  kordo.nbarrier_arrive %b : !kordo.nbarrier
  // CHECK: kordo.nbarrier_wait %{{.*}} : !kordo.nbarrier{{$}}
  // GENERIC: "kordo.nbarrier_wait"(%{{.*}}) : (!kordo.nbarrier) -> ()
  kordo.nbarrier_wait %b : !kordo.nbarrier
  // CHECK: kordo.nbarrier_arrive %{{.*}} {t.a = 1 : i32} : !kordo.nbarrier{{$}}
  kordo.nbarrier_arrive %b {t.a = 1 : i32} : !kordo.nbarrier
  // CHECK: kordo.nbarrier_wait %{{.*}} {t.a} : !kordo.nbarrier{{$}}
  kordo.nbarrier_wait %b {t.a} : !kordo.nbarrier
  return
}
