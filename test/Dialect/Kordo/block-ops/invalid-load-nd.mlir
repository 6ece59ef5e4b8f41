// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.

// The offsets are read with the grammar and messages of the framework's
// index lists: the entry's error, then the list's at the operation.
func.func @offsets_without_comma(%td: !kordo.tensor_desc<8x16xf16>, %i: index, %j: index) {
  // expected-error@+2 {{expected ']' in dynamic index list}}
  // expected-error@+1 {{custom op 'kordo.load_nd' expected SSA value or integer}}
  %0 = kordo.load_nd %td[%i %j] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @offset_missing(%td: !kordo.tensor_desc<8x16xf16>, %i: index) {
  // expected-error@+2 {{custom op 'kordo.load_nd' expected integer value}}
  // expected-error@+1 {{custom op 'kordo.load_nd' expected SSA value or integer}}
  %0 = kordo.load_nd %td[%i,] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @offset_too_large(%td: !kordo.tensor_desc<8x16xf16>, %i: index) {
  // expected-error@+2 {{custom op 'kordo.load_nd' integer value too large}}
  // expected-error@+1 {{custom op 'kordo.load_nd' expected SSA value or integer}}
  %0 = kordo.load_nd %td[9223372036854775808, %i] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

// A bracketed entry (a scalable one in the framework's lists) needs its
// closing bracket, which goes unnamed; its mark is not kept.
func.func @bracketed_offset_unclosed(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{custom op 'kordo.load_nd' expected SSA value or integer}}
  %0 = kordo.load_nd %td[[4, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @bracketed_offset(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op Mismatched ranks between offsets and tensor descriptor}}
  %0 = kordo.load_nd %td[[4], 0, 1] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----
func.func @wrong_kind_in_properties(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Invalid attribute `l1_hint` in property conversion: 1 : i64}}
  %0 = kordo.load_nd %td[0, 0] <{l1_hint = 1}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @wrong_layout_kind_in_properties(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Invalid attribute `layout` in property conversion: array<i32: 1, 16>}}
  %0 = kordo.load_nd %td[0, 0] <{layout = array<i32: 1, 16>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @properties_not_a_dictionary(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{expected DictionaryAttr to set properties}}
  %0 = kordo.load_nd %td[0, 0] <[1]> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @wrong_kind_in_attr_dict(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op attribute 'l1_hint' failed to satisfy constraint: Describe the cache settings for prefetch/load/store operators}}
  %0 = kordo.load_nd %td[0, 0] {l1_hint = 1 : i64} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @result_not_vector(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'f16'}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> f16
  return
}

// -----

// Generated checks.
func.func @descriptor_not_tdesc(%m: i32) {
  // expected-error@+1 {{'kordo.load_nd' op operand #0 must be TensorDesc describing regions of interested data., but got 'i32'}}
  %0 = kordo.load_nd %m[0, 0] : i32 -> vector<8x16xf16>
  return
}

// -----

func.func @missing_offsets(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op requires attribute 'const_offsets'}}
  %0 = "kordo.load_nd"(%td) : (!kordo.tensor_desc<8x16xf16>) -> vector<8x16xf16>
  return
}

// -----

func.func @bad_transpose_kind(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op attribute 'transpose' failed to satisfy constraint: i64 dense array attribute}}
  %0 = kordo.load_nd %td[0, 0] {transpose = array<i32: 1, 0>} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @bad_packed_kind(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op attribute 'packed' failed to satisfy constraint: unit attribute}}
  %0 = kordo.load_nd %td[0, 0] {packed = true} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @bad_layout_kind(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op attribute 'layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.load_nd %td[0, 0] {layout = array<i32: 1>} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @offset_not_index(%td: !kordo.tensor_desc<8x16xf16>, %i: index, %j: i32) {
  // expected-error@+1 {{'kordo.load_nd' op operand #2 must be variadic of index, but got 'i32'}}
  %0 = "kordo.load_nd"(%td, %i, %j) <{const_offsets = array<i64: -9223372036854775808, -9223372036854775808>}> : (!kordo.tensor_desc<8x16xf16>, index, i32) -> vector<8x16xf16>
  return
}

// -----

func.func @element_types(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op failed to verify that all of {value, TensorDesc} have same element type}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf32>
  return
}

// -----

// Offsets whose dynamic entries disagree with the operands are reported
// before anything reads them.
func.func @sentinel_without_operand(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op expected 1 `offsets` operands for the dynamic entries of `const_offsets`, but got 0}}
  %0 = "kordo.load_nd"(%td) <{const_offsets = array<i64: -9223372036854775808, 0>}> : (!kordo.tensor_desc<8x16xf16>) -> vector<8xf16>
  return
}

// -----

func.func @operand_without_sentinel(%td: !kordo.tensor_desc<8x16xf16>, %i: index) {
  // expected-error@+1 {{expected 0 `offsets` operands for the dynamic entries of `const_offsets`, but got 1}}
  %0 = "kordo.load_nd"(%td, %i) <{const_offsets = array<i64: 0, 0>}> : (!kordo.tensor_desc<8x16xf16>, index) -> vector<8x16xf16>
  return
}

// -----

// The verifier, in its order.
func.func @write_hint(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op invalid l1_hint: #kordo.cache_hint<write_back>}}
  %0 = kordo.load_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<write_back>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

// Only the first bad hint is reported.
func.func @two_bad_hints(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l2_hint: #kordo.cache_hint<write_through>}}
  %0 = kordo.load_nd %td[0, 0] <{l3_hint = #kordo.cache_hint<write_back>, l2_hint = #kordo.cache_hint<write_through>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @l3_hint(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l3_hint: #kordo.cache_hint<write_through>}}
  %0 = kordo.load_nd %td[0, 0] <{l3_hint = #kordo.cache_hint<write_through>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @simt_with_tdesc_layout(%td: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>) {
  // expected-error@+1 {{'kordo.load_nd' op TensorDesc doesn't need LayoutAttr for SIMT code}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>> -> vector<8xf16>
  return
}

// -----

func.func @simt_uneven(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op Result shape [24] is not a valid distribution for tensor descriptor '!kordo.tensor_desc<8x16xf16>'}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<24xf16>
  return
}

// -----

// A 1-D value with all the elements is compared by shape.
func.func @rank1_not_smaller(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op Result shape [128] is not consistent with tensor descriptor '!kordo.tensor_desc<8x16xf16>'}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<128xf16>
  return
}

// -----

func.func @rank2_smaller(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Result shape [4, 16] is not consistent with tensor descriptor}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<4x16xf16>
  return
}

// -----

// A transpose that is no permutation of the dimensions is ignored.
func.func @transpose_out_of_range(%td: !kordo.tensor_desc<16x8xf32>) {
  // expected-warning@+1 {{Invalid transpose attr. It is ignored.}}
  %0 = kordo.load_nd %td[0, 0] <{transpose = array<i64: 2, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<16x8xf32>
  return
}

// -----

func.func @transpose_repeated(%td: !kordo.tensor_desc<16x8xf32>) {
  // expected-warning@+2 {{Invalid transpose attr. It is ignored.}}
  // expected-error@+1 {{Result shape [8, 16] is not consistent with tensor descriptor '!kordo.tensor_desc<16x8xf32>'}}
  %0 = kordo.load_nd %td[0, 0] <{transpose = array<i64: 0, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<8x16xf32>
  return
}

// -----

func.func @transpose_too_short(%td: !kordo.tensor_desc<16x8xf32>) {
  // expected-warning@+1 {{Invalid transpose attr. It is ignored.}}
  %0 = kordo.load_nd %td[0, 0] <{transpose = array<i64: 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<16x8xf32>
  return
}

// -----

func.func @transpose_negative(%td: !kordo.tensor_desc<16x8xf32>) {
  // expected-warning@+1 {{Invalid transpose attr. It is ignored.}}
  %0 = kordo.load_nd %td[0, 0] <{transpose = array<i64: -1, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<16x8xf32>
  return
}

// -----

func.func @packed_not_2d(%td: !kordo.tensor_desc<16xf16>) {
  // expected-warning@+1 {{Invalid Packed Attr. It is ignored (available for 2D TensorDesc only).}}
  %0 = kordo.load_nd %td[0] <{packed}> : !kordo.tensor_desc<16xf16> -> vector<16xf16>
  return
}

// -----

func.func @array_length_mismatch(%td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>) {
  // expected-error@+1 {{Result shape [8, 16] is not consistent with tensor descriptor}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<8x16xf16>
  return
}

// -----

// An array length beyond 32 bits is used in full.
func.func @wide_array_length(%td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 4294967298>>) {
  // expected-error@+1 {{Result shape [2, 8, 16] is not consistent with tensor descriptor}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 4294967298>> -> vector<2x8x16xf16>
  return
}

// -----

// The element count does not wrap around.
func.func @huge_array_length(%td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 9223372036854775807>>) {
  // expected-error@+1 {{Result shape [8] is not consistent with tensor descriptor}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 9223372036854775807>> -> vector<8xf16>
  return
}

// -----

// Nor does an array length beyond 64 bits take it: the element count is
// unknown.
func.func @array_length_beyond_64_bits(%td: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 36893488147419103232 : i128>>) {
  // expected-error@+1 {{Result shape [8] is not consistent with tensor descriptor}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 36893488147419103232 : i128>> -> vector<8xf16>
  return
}

// -----

// A dynamic descriptor shape never takes the per-lane branch.
func.func @dynamic_shape(%td: !kordo.tensor_desc<?x16xf16>) {
  // expected-error@+1 {{Result shape [8] is not consistent with tensor descriptor '!kordo.tensor_desc<?x16xf16>'}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<?x16xf16> -> vector<8xf16>
  return
}

// -----

func.func @offsets_rank(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.load_nd' op Mismatched ranks between offsets and tensor descriptor}}
  %0 = kordo.load_nd %td[0] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// -----

// Distribution is tested on the descriptor's own shape, not the transposed one.
func.func @layout_not_distributable(%td: !kordo.tensor_desc<16x8xf32>) {
  // expected-error@+1 {{'kordo.load_nd' op TensorDesc shape is not distributable with the layout}}
  %0 = kordo.load_nd %td[0, 0] <{transpose = array<i64: 1, 0>, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : !kordo.tensor_desc<16x8xf32> -> vector<8x16xf32>
  return
}

// -----

// The generic form converts its property dictionary the same way.
func.func @generic_wrong_kind(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Invalid attribute `l1_hint` in property conversion: 1 : i64}}
  %0 = "kordo.load_nd"(%td) <{const_offsets = array<i64: 0, 0>, l1_hint = 1}> : (!kordo.tensor_desc<8x16xf16>) -> vector<8x16xf16>
  return
}
