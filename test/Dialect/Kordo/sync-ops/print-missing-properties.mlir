// RUN: kordo-opt %s -mlir-very-unsafe-disable-verifier-on-parsing -mlir-print-assume-verified | FileCheck %s

// Operations that lack a property fail verification; printed anyway, with
// aliases collected first, they show the missing attribute.
// CHECK-LABEL: func.func @missing
func.func @missing() {
  // CHECK: kordo.alloc_nbarrier <<NULL ATTRIBUTE>>{{$}}
  "kordo.alloc_nbarrier"() : () -> ()
  // CHECK: kordo.fence memory_kind = <<NULL ATTRIBUTE>>, fence_scope = <<NULL ATTRIBUTE>>{{$}}
  "kordo.fence"() : () -> ()
  // CHECK: kordo.fence memory_kind = <<NULL ATTRIBUTE>>, fence_scope = gpu {t.a}{{$}}
  "kordo.fence"() <{fence_scope = #kordo<fence_scope gpu>}> {t.a} : () -> ()
  return
}
