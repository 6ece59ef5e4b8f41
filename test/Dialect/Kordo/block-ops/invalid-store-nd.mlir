// RUN: kordo-opt %s -split-input-file -verify-diagnostics

func.func @wrong_kind_in_properties(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Invalid attribute `l2_hint` in property conversion: "cached"}}
  kordo.store_nd %v, %td[0, 0] <{l2_hint = "cached"}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @wrong_kind_in_attr_dict(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op attribute 'layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  kordo.store_nd %v, %td[0, 0] {layout = array<i32: 1, 16>} : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @value_not_vector(%v: f16, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'f16'}}
  kordo.store_nd %v, %td[0, 0] : f16, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @descriptor_not_tdesc(%v: vector<8x16xf16>, %m: memref<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op operand #1 must be TensorDesc describing regions of interested data., but got 'memref<8x16xf16>'}}
  kordo.store_nd %v, %m[0, 0] : vector<8x16xf16>, memref<8x16xf16>
  return
}

// -----

func.func @value_of_index(%v: vector<8x16xindex>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op operand #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8, but got 'vector<8x16xindex>'}}
  kordo.store_nd %v, %td[0, 0] : vector<8x16xindex>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @offset_not_index(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>, %i: i64) {
  // expected-error@+1 {{'kordo.store_nd' op operand #2 must be variadic of index, but got 'i64'}}
  "kordo.store_nd"(%v, %td, %i) <{const_offsets = array<i64: -9223372036854775808, 0>}> : (vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>, i64) -> ()
  return
}

// -----

func.func @missing_offsets(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op requires attribute 'const_offsets'}}
  "kordo.store_nd"(%v, %td) : (vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>) -> ()
  return
}

// -----

func.func @element_types(%v: vector<8x16xf32>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op failed to verify that all of {value, TensorDesc} have same element type}}
  kordo.store_nd %v, %td[0, 0] : vector<8x16xf32>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @sentinel_without_operand(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op expected 1 `offsets` operands for the dynamic entries of `const_offsets`, but got 0}}
  "kordo.store_nd"(%v, %td) <{const_offsets = array<i64: 0, -9223372036854775808>}> : (vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>) -> ()
  return
}

// -----

func.func @streaming(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op invalid l1_hint: #kordo.cache_hint<streaming>}}
  kordo.store_nd %v, %td[0, 0] <{l1_hint = #kordo.cache_hint<streaming>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @read_invalidate_l2(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l2_hint: #kordo.cache_hint<read_invalidate>}}
  kordo.store_nd %v, %td[0, 0] <{l2_hint = #kordo.cache_hint<read_invalidate>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @streaming_l3(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l3_hint: #kordo.cache_hint<streaming>}}
  kordo.store_nd %v, %td[0, 0] <{l3_hint = #kordo.cache_hint<streaming>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

// The array length comes before every shape rule.
func.func @array_length(%v: vector<8xf16>, %td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>) {
  // expected-error@+1 {{'kordo.store_nd' op array length is not supported by store_nd.}}
  kordo.store_nd %v, %td[0] : vector<8xf16>, !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>
  return
}

// -----

// An array length is not cut to 32 bits: 2^32 + 1 is not 1.
func.func @wide_array_length(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 4294967297>>) {
  // expected-error@+1 {{array length is not supported by store_nd.}}
  kordo.store_nd %v, %td[0, 0] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 4294967297>>
  return
}

// -----

func.func @simt_with_tdesc_layout(%v: vector<8xf16>, %td: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>) {
  // expected-error@+1 {{'kordo.store_nd' op TensorDesc doesn't need LayoutAttr for SIMT code}}
  kordo.store_nd %v, %td[0, 0] : vector<8xf16>, !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>
  return
}

// -----

func.func @simt_uneven(%v: vector<7xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op Value shape [7] is not a valid distribution for tensor descriptor '!kordo.tensor_desc<8x16xf16>'}}
  kordo.store_nd %v, %td[0, 0] : vector<7xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @same_count_other_shape(%v: vector<16x8xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op Value shape [16, 8] is not consistent with tensor descriptor '!kordo.tensor_desc<8x16xf16>'}}
  kordo.store_nd %v, %td[0, 0] : vector<16x8xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @rank2_smaller(%v: vector<2x8xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Value shape [2, 8] is not consistent with tensor descriptor}}
  kordo.store_nd %v, %td[0, 0] : vector<2x8xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @rank1_larger(%v: vector<256xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Value shape [256] is not consistent with tensor descriptor}}
  kordo.store_nd %v, %td[0, 0] : vector<256xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @dynamic_shape(%v: vector<8xf16>, %td: !kordo.tensor_desc<?x16xf16>) {
  // expected-error@+1 {{Value shape [8] is not consistent with tensor descriptor '!kordo.tensor_desc<?x16xf16>'}}
  kordo.store_nd %v, %td[0, 0] : vector<8xf16>, !kordo.tensor_desc<?x16xf16>
  return
}

// -----

func.func @offsets_rank(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op Mismatched ranks between offsets and tensor descriptor}}
  kordo.store_nd %v, %td[] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @layout_not_distributable(%v: vector<8x8xf16>, %td: !kordo.tensor_desc<8x8xf16>) {
  // expected-error@+1 {{'kordo.store_nd' op TensorDesc shape is not distributable with the layout}}
  kordo.store_nd %v, %td[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : vector<8x8xf16>, !kordo.tensor_desc<8x8xf16>
  return
}
