// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// expected-error@+1 {{expected non-zero rank tensor}}
func.func @a(%x: !kordo.tensor_desc<f32>) { return }

// -----

// expected-error@+1 {{SLM is only supported for 1D block tensor}}
func.func @a(%x: !kordo.tensor_desc<8x16xf32, #kordo.block_tdesc_attr<memory_space = slm>>) { return }

// -----

// expected-error@+1 {{unsupported element type 'index': expected integer or float}}
func.func @a(%x: !kordo.tensor_desc<8x16xindex>) { return }

// -----

// The rank check comes before the element type.
// expected-error@+1 {{expected non-zero rank tensor}}
func.func @a(%x: !kordo.tensor_desc<vector<4xf32>>) { return }

// -----

// The rank of the layout is checked before its fit.
// expected-error@+1 {{expected layout rank to match tensor rank}}
func.func @a(%x: !kordo.tensor_desc<8x15xf32, #kordo.layout<lane_layout = [16], lane_data = [1]>>) { return }

// -----

// expected-error@+1 {{cannot distribute [8, 15] using #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}}
func.func @a(%x: !kordo.tensor_desc<8x15xf32, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>) { return }

// -----

// A dynamic extent is written as the dynamic marker.
// expected-error@+1 {{cannot distribute [-9223372036854775808, 16] using #kordo.layout<lane_layout = [3, 1], lane_data = [1, 1]>}}
func.func @a(%x: !kordo.tensor_desc<?x16xf32, #kordo.layout<lane_layout = [3, 1], lane_data = [1, 1]>>) { return }

// -----

// expected-error@+1 {{expected a distribution layout or a block encoding attribute, but got #kordo<memory_space slm>}}
func.func @a(%x: !kordo.tensor_desc<8x16xf32, #kordo<memory_space slm>>) { return }

// -----

// expected-error@+2 {{expected 'x' in dimension list}}
// expected-error@+1 {{failed to parse parameter 'shape'}}
func.func @a(%x: !kordo.tensor_desc<8x16>) { return }

// -----

// expected-error@+2 {{expected non-function type}}
// expected-error@+1 {{failed to parse parameter 'elementType'}}
func.func @a(%x: !kordo.tensor_desc<8x16x>) { return }

// -----

// expected-error@+1 {{expected '>'}}
func.func @a(%x: !kordo.tensor_desc<8x16xf32 #kordo.block_tdesc_attr<>>) { return }

// -----

// expected-error@+1 {{duplicate or unknown struct parameter name: array_length}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<array_length = 2, array_length = 2>} { return }

// -----

// expected-error@+1 {{duplicate or unknown struct parameter name: foo}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<foo = 2>} { return }

// -----

// expected-error@+2 {{expected valid keyword}}
// expected-error@+1 {{expected a parameter name in struct}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<array_length = 2,>} { return }

// -----

// expected-error@+1 {{expected '='}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<array_length 2>} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_BlockTensorDescAttr parameter 'array_length' which is to be a `IntegerAttr`}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<array_length = "x">} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_BlockTensorDescAttr parameter 'boundary_check' which is to be a `BoolAttr`}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<boundary_check = 1>} { return }

// -----

// expected-error@+3 {{expected ::mlir::kordo::MemorySpace to be one of: global, slm}}
// expected-error@+2 {{failed to parse Kordo_MemorySpaceAttr parameter 'value' which is to be a `::mlir::kordo::MemorySpace`}}
// expected-error@+1 {{failed to parse Kordo_BlockTensorDescAttr parameter 'memory_space' which is to be a `MemorySpaceAttr`}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<memory_space = shared>} { return }

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kordo_BlockTensorDescAttr parameter 'memory_space' which is to be a `MemorySpaceAttr`}}
func.func @a() attributes {t.a = #kordo.block_tdesc_attr<memory_space = #kordo.cache_hint<cached>>} { return }

// -----

// expected-error@+2 {{expected static shape}}
// expected-error@+1 {{failed to parse parameter 'shape'}}
func.func @a(%x: !kordo.mem_desc<?x64xf16>) { return }

// -----

// expected-error@+2 {{expected non-function type}}
// expected-error@+1 {{failed to parse parameter 'elementType'}}
func.func @a(%x: !kordo.mem_desc<32x64x>) { return }

// -----

// expected-error@+1 {{invalid kind of attribute specified}}
func.func @a(%x: !kordo.mem_desc<32x64xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>) { return }

// -----

// expected-error@+1 {{expected '>'}}
func.func @a(%x: !kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = [1, 32]>, #kordo.mem_layout<stride = [1, 32]>>) { return }

// -----

// expected-error@+1 {{duplicate key 'stride' in mem layout attribute}}
func.func @a() attributes {t.a = #kordo.mem_layout<stride = [1, 32], stride = [2, 64]>} { return }

// -----

// expected-error@+2 {{expected valid keyword}}
// expected-error@+1 {{expected valid attribute name}}
func.func @a() attributes {t.a = #kordo.mem_layout<>} { return }

// -----

// expected-error@+2 {{expected valid keyword}}
// expected-error@+1 {{expected valid attribute name}}
func.func @a() attributes {t.a = #kordo.mem_layout<"stride" = [1]>} { return }

// -----

// expected-error@+1 {{expected '='}}
func.func @a() attributes {t.a = #kordo.mem_layout<stride [1]>} { return }

// -----

// The barrier type has no parameters; a list is rejected, not dropped.
// expected-error@+1 {{'nbarrier' takes no parameters}}
func.func @f(%b: !kordo.nbarrier<16xf32, #tavo.addr_space<3>>) {
  return
}

// -----

// Text after a complete type body is rejected, not dropped.
// expected-error@+1 {{unexpected text after the type '!kordo.nbarrier'}}
func.func @f(%b: !kordo<nbarrier 16>) { return }

// -----

// expected-error@+1 {{unexpected text after the type '!kordo.mem_desc<4xf32>'}}
func.func @f(%m: !kordo<mem_desc<4xf32> junk>) { return }

// -----

// expected-error@+1 {{unexpected text after the type '!kordo.tensor_desc<8xf32>'}}
func.func @f(%t: !kordo<tensor_desc<8xf32>, #kordo.block_tdesc_attr<>>) { return }
