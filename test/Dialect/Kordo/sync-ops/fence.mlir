// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @fences
func.func @fences() {
  // CHECK: kordo.fence memory_kind = global, fence_scope = workgroup{{$}}
  // GENERIC: "kordo.fence"() <{fence_scope = #kordo<fence_scope workgroup>, memory_kind = #kordo<memory_space global>}> : () -> ()
  kordo.fence memory_kind = global, fence_scope = workgroup
  // CHECK: kordo.fence memory_kind = global, fence_scope = gpu{{$}}
  kordo.fence memory_kind = global, fence_scope = gpu
  // CHECK: kordo.fence memory_kind = slm, fence_scope = workgroup{{$}}
  kordo.fence memory_kind = slm, fence_scope = workgroup
  // CHECK: kordo.fence memory_kind = slm, fence_scope = gpu {t.a = 1 : i64}{{$}}
  // GENERIC: "kordo.fence"() <{fence_scope = #kordo<fence_scope gpu>, memory_kind = #kordo<memory_space slm>}> {t.a = 1 : i64} : () -> ()
  kordo.fence memory_kind = slm, fence_scope = gpu {t.a = 1 : i64}
  // A quoted keyword and the full attribute form print back as bare keywords.
  // CHECK: kordo.fence memory_kind = slm, fence_scope = gpu{{$}}
  kordo.fence memory_kind = "slm", fence_scope = #kordo<fence_scope gpu>
  // CHECK: kordo.fence memory_kind = slm, fence_scope = workgroup{{$}}
  kordo.fence memory_kind = #kordo<memory_space slm>, fence_scope = "workgroup"
  // Properties in the attribute dictionary replace the keywords.
  // CHECK: kordo.fence memory_kind = global, fence_scope = gpu{{$}}
  kordo.fence memory_kind = slm, fence_scope = gpu {memory_kind = #kordo<memory_space global>}
  return
}
