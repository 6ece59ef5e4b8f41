// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// The keywords come in a fixed order.
func.func @scope_first() {
  // expected-error@+1 {{expected 'memory_kind'}}
  kordo.fence fence_scope = gpu, memory_kind = slm
  return
}

// -----

func.func @unknown_memory_kind() {
  // expected-error@+2 {{expected ::mlir::kordo::MemorySpace to be one of: global, slm}}
  // expected-error@+1 {{failed to parse Kordo_MemorySpaceAttr parameter 'value' which is to be a `::mlir::kordo::MemorySpace`}}
  kordo.fence memory_kind = shared, fence_scope = gpu
  return
}

// -----

// The second message points after the keyword.
func.func @unknown_scope() {
  // expected-error@+1 {{expected ::mlir::kordo::FenceScope to be one of: workgroup, gpu}}
  kordo.fence memory_kind = slm, fence_scope = device
  // expected-error@+1 {{failed to parse Kordo_FenceScopeAttr parameter 'value' which is to be a `::mlir::kordo::FenceScope`}}
  return
}

// -----

func.func @scope_not_a_keyword() {
  // expected-error@+2 {{expected valid keyword or string}}
  // expected-error@+1 {{failed to parse Kordo_FenceScopeAttr parameter 'value' which is to be a `::mlir::kordo::FenceScope`}}
  kordo.fence memory_kind = slm, fence_scope = 1
  return
}

// -----

func.func @scope_of_wrong_kind() {
  // expected-error@+1 {{invalid kind of attribute specified}}
  kordo.fence memory_kind = slm, fence_scope = #kordo<memory_space slm>
  return
}

// -----

// The inherent attributes of the attribute dictionary are checked at once,
// the scope first. (The descriptions go on over more lines.)
func.func @scope_of_wrong_kind_in_attr_dict() {
  // expected-error@+1 {{'kordo.fence' op attribute 'fence_scope' failed to satisfy constraint: Describes the scope of fence.}}
  kordo.fence memory_kind = slm, fence_scope = gpu {fence_scope = 1 : i64, memory_kind = 2 : i64}
  return
}

// -----

func.func @memory_kind_of_wrong_kind_in_attr_dict() {
  // expected-error@+1 {{'kordo.fence' op attribute 'memory_kind' failed to satisfy constraint: Describe the location of data described by a `TensorDesc`:}}
  kordo.fence memory_kind = slm, fence_scope = gpu {memory_kind = #kordo<fence_scope gpu>}
  return
}

// -----

// Verification tests presence with the scope first.
func.func @no_properties() {
  // expected-error@+1 {{'kordo.fence' op requires attribute 'fence_scope'}}
  "kordo.fence"() : () -> ()
  return
}

// -----

func.func @no_memory_kind() {
  // expected-error@+1 {{'kordo.fence' op requires attribute 'memory_kind'}}
  "kordo.fence"() <{fence_scope = #kordo<fence_scope gpu>}> : () -> ()
  return
}

// -----

func.func @memory_kind_of_wrong_kind() {
  // expected-error@+1 {{Invalid attribute `memory_kind` in property conversion: #kordo<fence_scope gpu>}}
  "kordo.fence"() <{fence_scope = #kordo<fence_scope gpu>, memory_kind = #kordo<fence_scope gpu>}> : () -> ()
  return
}
