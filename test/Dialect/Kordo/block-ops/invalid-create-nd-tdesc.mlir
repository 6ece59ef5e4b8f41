// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Source checks, with the running operand index.
func.func @rank0_source(%m: memref<f32>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op operand #0 must be non-0-ranked.memref of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values or 64-bit unsigned integer or 32-bit unsigned integer or 64-bit signless integer or 32-bit signless integer, but got 'memref<f32>'}}
  %0 = kordo.create_nd_tdesc %m : memref<f32> -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @float_source(%a: f32) {
  // expected-error@+1 {{operand #0 must be non-0-ranked.memref of}}
  %0 = kordo.create_nd_tdesc %a, shape : [8], strides : [1] : f32 -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @i32_stride(%a: ui64, %h: index, %w: index, %s: i32) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op operand #3 must be variadic of index, but got 'i32'}}
  %0 = "kordo.create_nd_tdesc"(%a, %h, %w, %s) <{const_shape = array<i64: -9223372036854775808, -9223372036854775808>, const_strides = array<i64: -9223372036854775808, 1>, operandSegmentSizes = array<i32: 1, 2, 1>}> : (ui64, index, index, i32) -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @result_not_tdesc(%m: memref<24x32xf32>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op result #0 must be TensorDesc describing regions of interested data., but got 'vector<8xf32>'}}
  %0 = kordo.create_nd_tdesc %m : memref<24x32xf32> -> vector<8xf32>
  return
}

// -----

func.func @bad_list_kind(%a: ui64) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op attribute 'const_shape' failed to satisfy constraint: i64 dense array attribute}}
  %0 = kordo.create_nd_tdesc %a {const_shape = array<i32: 8>} : ui64 -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @segments_do_not_add_up(%a: ui64) {
  // expected-error@+1 {{operand count (1) does not match with the total size (2) specified in attribute 'operandSegmentSizes'}}
  %0 = "kordo.create_nd_tdesc"(%a) <{operandSegmentSizes = array<i32: 1, 1, 0>}> : (ui64) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

// The source group holds exactly one value; another operand is not read in
// its place, and a second source is not dropped.
func.func @no_source(%h: index) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op operand group starting at #0 requires 1 element, but found 0}}
  %0 = "kordo.create_nd_tdesc"(%h) <{const_shape = array<i64: -9223372036854775808>, const_strides = array<i64: 1>, operandSegmentSizes = array<i32: 0, 1, 0>}> : (index) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @two_sources(%a: ui64) {
  // expected-error@+1 {{operand group starting at #0 requires 1 element, but found 2}}
  %0 = "kordo.create_nd_tdesc"(%a, %a) <{const_shape = array<i64: 8>, const_strides = array<i64: 1>, operandSegmentSizes = array<i32: 2, 0, 0>}> : (ui64, ui64) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @short_segment_sizes(%a: ui64) {
  // expected-error@+1 {{for `operandSegmentSizes`: size mismatch in attribute conversion: 2 vs 3}}
  %0 = "kordo.create_nd_tdesc"(%a) <{operandSegmentSizes = array<i32: 1, 0>}> : (ui64) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @old_name_wrong_kind(%a: ui64) {
  // expected-error@+1 {{for `operandSegmentSizes`: expected DenseI32ArrayAttr for key `value`}}
  %0 = "kordo.create_nd_tdesc"(%a) <{operand_segment_sizes = array<i64: 1, 0, 0>}> : (ui64) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

// A list given alone is reported, not lost.
func.func @shape_without_strides(%a: ui64) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op Expecting const_shape and const_strides to be both present or both absent.}}
  %0 = kordo.create_nd_tdesc %a {const_shape = array<i64: 8>} : ui64 -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @strides_without_shape(%a: ui64) {
  // expected-error@+1 {{Expecting const_shape and const_strides to be both present or both absent.}}
  %0 = "kordo.create_nd_tdesc"(%a) <{const_strides = array<i64: 1>, operandSegmentSizes = array<i32: 1, 0, 0>}> : (ui64) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @not_strided(%m: memref<8x32xf32, affine_map<(d0, d1) -> (d1, d0)>>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op Expecting the shape and strides for a memref source whose layout has no strided form.}}
  %0 = kordo.create_nd_tdesc %m : memref<8x32xf32, affine_map<(d0, d1) -> (d1, d0)>> -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

// With the lists, the memref's layout is not needed.
func.func @not_strided_with_lists(%m: memref<8x32xf32, affine_map<(d0, d1) -> (d1, d0)>>) {
  // expected-error@+1 {{Memory space mismatch. Source: 0, TensorDesc: 3}}
  %0 = kordo.create_nd_tdesc %m, shape : [8, 32], strides : [1, 8] : memref<8x32xf32, affine_map<(d0, d1) -> (d1, d0)>> -> !kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<memory_space = slm>>
  return
}

// -----

// Dynamic entries without operands, and operands without dynamic entries.
func.func @dynamic_memref_without_lists(%m: memref<?x32xf32>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op expected 1 `shape` operands for the dynamic sizes of the memref source, but got 0}}
  %0 = kordo.create_nd_tdesc %m : memref<?x32xf32> -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @dynamic_strides_without_lists(%m: memref<8x32xf32, strided<[?, 1]>>) {
  // expected-error@+1 {{expected 1 `strides` operands for the dynamic strides of the memref source, but got 0}}
  %0 = kordo.create_nd_tdesc %m : memref<8x32xf32, strided<[?, 1]>> -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @more_sentinels_than_operands(%a: ui64, %h: index) {
  // expected-error@+1 {{expected 2 `shape` operands for the dynamic entries of `const_shape`, but got 1}}
  %0 = "kordo.create_nd_tdesc"(%a, %h) <{const_shape = array<i64: -9223372036854775808, -9223372036854775808>, const_strides = array<i64: 16, 1>, operandSegmentSizes = array<i32: 1, 1, 0>}> : (ui64, index) -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @operands_without_sentinels(%a: ui64, %s: index) {
  // expected-error@+1 {{expected 0 `strides` operands for the dynamic entries of `const_strides`, but got 1}}
  %0 = "kordo.create_nd_tdesc"(%a, %s) <{const_shape = array<i64: 8, 16>, const_strides = array<i64: 16, 1>, operandSegmentSizes = array<i32: 1, 0, 1>}> : (ui64, index) -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @address_operands_without_lists(%a: ui64, %h: index) {
  // An address has no sizes of its own: the message names the absent list.
  // expected-error@+1 {{'kordo.create_nd_tdesc' op expected 0 `shape` operands for the dynamic entries of `const_shape`, but got 1}}
  %0 = "kordo.create_nd_tdesc"(%a, %h) <{operandSegmentSizes = array<i32: 1, 1, 0>}> : (ui64, index) -> !kordo.tensor_desc<8xf32>
  return
}

// -----

// Memory spaces.
func.func @address_to_slm(%a: ui64) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op Memory space mismatch. Source: 0, TensorDesc: 3}}
  %0 = kordo.create_nd_tdesc %a, shape : [64], strides : [1] : ui64 -> !kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<memory_space = slm>>
  return
}

// -----

func.func @slm_memref_to_global(%m: memref<24x32xf32, 3>) {
  // expected-error@+1 {{Memory space mismatch. Source: 3, TensorDesc: 0}}
  %0 = kordo.create_nd_tdesc %m : memref<24x32xf32, 3> -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

// A space is compared in full, not by its low 32 bits.
func.func @wide_memory_space(%m: memref<64xf32, 4294967296 : i64>) {
  // expected-error@+1 {{Memory space mismatch. Source: 4294967296, TensorDesc: 0}}
  %0 = kordo.create_nd_tdesc %m : memref<64xf32, 4294967296 : i64> -> !kordo.tensor_desc<16xf32>
  return
}

// -----

func.func @wider_than_64_bits(%m: memref<64xf32, 18446744073709551619 : i128>) {
  // expected-error@+1 {{Memory space mismatch. Source: 18446744073709551619, TensorDesc: 0}}
  %0 = kordo.create_nd_tdesc %m : memref<64xf32, 18446744073709551619 : i128> -> !kordo.tensor_desc<16xf32>
  return
}

// -----

// The enumeration in a memref counts by its value; another dialect's
// attribute counts as space 0.
func.func @kordo_space(%m: memref<64xf32, #kordo<memory_space slm>>) {
  // expected-error@+1 {{Memory space mismatch. Source: 3, TensorDesc: 0}}
  %0 = kordo.create_nd_tdesc %m : memref<64xf32, #kordo<memory_space slm>> -> !kordo.tensor_desc<16xf32>
  return
}

// -----

func.func @foreign_space(%m: memref<64xf32, #gpu.address_space<workgroup>>) {
  // expected-error@+1 {{Memory space mismatch. Source: 0, TensorDesc: 3}}
  %0 = kordo.create_nd_tdesc %m : memref<64xf32, #gpu.address_space<workgroup>> -> !kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<memory_space = slm>>
  return
}

// -----

func.func @address_without_lists(%a: ui64) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op expecting strides and shape to be present for integer source.}}
  %0 = kordo.create_nd_tdesc %a : ui64 -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @address_with_empty_lists(%a: ui64) {
  // expected-error@+1 {{expecting strides and shape to be present for integer source.}}
  %0 = kordo.create_nd_tdesc %a, shape : [], strides : [] : ui64 -> !kordo.tensor_desc<8xf32>
  return
}

// -----

func.func @rank_mismatch(%a: ui64) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op Expecting the rank of shape, strides, and source (if source is a memref) should match with each other.}}
  %0 = kordo.create_nd_tdesc %a, shape : [8, 16], strides : [64, 16, 1] : ui64 -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

func.func @tdesc_rank_too_big(%m: memref<24x32xf32>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op Expecting the TensorDesc rank is not greater than the ranks of shape, strides or the memref source.}}
  %0 = kordo.create_nd_tdesc %m : memref<24x32xf32> -> !kordo.tensor_desc<2x8x16xf32>
  return
}

// -----

func.func @element_type(%m: memref<24x32xf16>) {
  // expected-error@+1 {{'kordo.create_nd_tdesc' op TensorDesc should have the same element type with the source if it is a memref.}}
  %0 = kordo.create_nd_tdesc %m : memref<24x32xf16> -> !kordo.tensor_desc<8x16xf32>
  return
}

// -----

// The memory-space test comes before the integer-source test.
func.func @order_space_first(%a: ui64) {
  // expected-error@+1 {{Memory space mismatch.}}
  %0 = kordo.create_nd_tdesc %a : ui64 -> !kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<memory_space = slm>>
  return
}

// -----

// Parser errors.
func.func @missing_strides(%a: ui64) {
  // expected-error@+1 {{expected ','}}
  %0 = kordo.create_nd_tdesc %a, shape : [8] : ui64 -> !kordo.tensor_desc<8xf32>
  return
}
