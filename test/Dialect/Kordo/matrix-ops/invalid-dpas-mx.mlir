// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.
func.func @not_a_function_type(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.function, but found 'vector<8x16xf32>'}}
  %0 = kordo.dpas_mx %a, %b : vector<8x16xf32>
  return
}

// -----

func.func @more_types_than_operands(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf32>) {
  // expected-error@+1 {{number of operands and types do not match: got 3 operands and 4 types}}
  %0 = kordo.dpas_mx %a, %b, %c : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, f8E8M0FNU) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_keyword_without_equal(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %s: f8E8M0FNU) {
  // expected-error@+1 {{expected '='}}
  %0 = kordo.dpas_mx %a, %b scale_a %s : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>
  return
}

// -----

// Inherent attributes are checked in the order of their names.
func.func @layout_kinds_in_attr_dict(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op attribute 'layout_a_scale' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.dpas_mx %a, %b {layout_b = 1 : i32, layout_a_scale = 2 : i32} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @layout_kind_in_properties(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{Invalid attribute `layout_b_scale` in property conversion: unit}}
  %0 = "kordo.dpas_mx"(%a, %b) <{layout_b_scale, operandSegmentSizes = array<i32: 1, 1, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @segment_count_in_properties(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{for `operandSegmentSizes`: size mismatch in attribute conversion: 2 vs 5}}
  %0 = "kordo.dpas_mx"(%a, %b) <{operandSegmentSizes = array<i32: 1, 1>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @segment_kind_in_properties(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{for `operandSegmentSizes`: expected DenseI32ArrayAttr for key `value`}}
  %0 = "kordo.dpas_mx"(%a, %b) <{operandSegmentSizes = array<i64: 1, 1, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

// Trait checks.
func.func @counts_do_not_add_up(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf32>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand count (3) does not match with the total size (2) specified in attribute 'operandSegmentSizes'}}
  %0 = "kordo.dpas_mx"(%a, %b, %c) <{operandSegmentSizes = array<i32: 1, 1, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>) -> vector<8x16xf32>
  return
}

// -----

func.func @no_counts(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand count (2) does not match with the total size (0) specified in attribute 'operandSegmentSizes'}}
  %0 = "kordo.dpas_mx"(%a, %b) : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

// Generated checks; operands are numbered across the groups.
func.func @scalar_rhs(%a: vector<8x32xf8E4M3FN>, %b: f8E4M3FN) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand #1 must be fixed-length vector of 1-bit signless integer or}}
  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, f8E4M3FN) -> vector<8x16xf32>
  return
}

// -----

func.func @two_accumulators(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf32>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand group starting at #2 requires 0 or 1 element, but found 2}}
  %0 = "kordo.dpas_mx"(%a, %b, %c, %c) <{operandSegmentSizes = array<i32: 1, 1, 2, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<8x16xf32>) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_element_type(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %s: vector<8xf16>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand #2 must be f8E8M0FNU type or vector of f8E8M0FNU type values of ranks 1/2/3/4, but got 'vector<8xf16>'}}
  %0 = kordo.dpas_mx %a, %b scale_a = %s : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8xf16>) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_rank_five(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf32>, %s: vector<1x1x1x1x1xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand #3 must be f8E8M0FNU type or vector of f8E8M0FNU type values of ranks 1/2/3/4, but got 'vector<1x1x1x1x1xf8E8M0FNU>'}}
  %0 = kordo.dpas_mx %a, %b, %c scale_b = %s : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<1x1x1x1x1xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// -----

func.func @scalable_result(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op result #0 must be fixed-length vector of}}
  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x[16]xf32>
  return
}

// -----

// A and B must each be one operand, whatever the counts say; the check comes
// before B is looked up.
func.func @no_lhs(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand group starting at #0 requires 1 element, but found 0}}
  %0 = "kordo.dpas_mx"(%a, %b) <{operandSegmentSizes = array<i32: 0, 2, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @no_rhs(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand group starting at #0 requires 1 element, but found 2}}
  %0 = "kordo.dpas_mx"(%a, %b) <{operandSegmentSizes = array<i32: 2, 0, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @two_lhs(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand group starting at #0 requires 1 element, but found 2}}
  %0 = "kordo.dpas_mx"(%a, %a, %b) <{operandSegmentSizes = array<i32: 2, 1, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @two_rhs(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op operand group starting at #1 requires 1 element, but found 2}}
  %0 = "kordo.dpas_mx"(%a, %b, %b) <{operandSegmentSizes = array<i32: 1, 2, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

// The checks shared with dpas, in their order.
func.func @result_layout(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Result shape is not distributable with the layout}}
  %0 = kordo.dpas_mx %a, %b {layout_a = #kordo.layout<lane_layout = [1, 64], lane_data = [1, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @a_layout(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op A shape is not distributable with the layout}}
  %0 = kordo.dpas_mx %a, %b {layout_a = #kordo.layout<lane_layout = [1, 64], lane_data = [1, 1]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @b_layout(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op B shape is not distributable with the layout}}
  %0 = kordo.dpas_mx %a, %b {layout_b = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @accumulator_type(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Accumulator type must match result type.}}
  %0 = kordo.dpas_mx %a, %b, %c : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf16>) -> vector<8x16xf32>
  return
}

// -----

func.func @k_dimension(%a: vector<8x32xf8E4M3FN>, %b: vector<16x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op K-dimension mismatch: A has K=32 but B has K=16.}}
  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, vector<16x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// -----

func.func @result_one_dimensional(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Result must be at least a 2D vector.}}
  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<128xf32>
  return
}

// -----

// The scale checks, after those: A's scale, B's scale, then the two together.
func.func @scale_a_layout(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %sa: vector<16x1xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op ScaleA shape is not distributable with the layout}}
  %0 = kordo.dpas_mx %a, %b scale_a = %sa {layout_a_scale = #kordo.layout<lane_layout = [32, 1], lane_data = [1, 1]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<16x1xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_a_m(%a: vector<16x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %sa: vector<8x1xf8E8M0FNU>, %sb: vector<1x8xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Scale A M dimension [8] must match A M dimension [16].}}
  %0 = kordo.dpas_mx %a, %b scale_a = %sa scale_b = %sb : (vector<16x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x1xf8E8M0FNU>, vector<1x8xf8E8M0FNU>) -> vector<16x16xf32>
  return
}

// -----

func.func @scale_b_layout(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %sb: vector<1x8xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op ScaleB shape is not distributable with the layout}}
  %0 = kordo.dpas_mx %a, %b scale_b = %sb {layout_b_scale = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<1x8xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_b_n(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %sb: vector<2x1x8xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Scale B N dimension [8] must match B N dimension [16].}}
  %0 = kordo.dpas_mx %a, %b scale_b = %sb : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<2x1x8xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// -----

func.func @scale_k(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %sa: vector<8x2xf8E8M0FNU>, %sb: vector<1x16xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Scale K dimension mismatch: scale_a has K=2 but scale_b has K=1.}}
  %0 = kordo.dpas_mx %a, %b scale_a = %sa scale_b = %sb : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x2xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// -----

// Per-lane code: the scale of B is still compared with B's one dimension.
func.func @per_lane_scale_b(%a: vector<32xf8E4M3FN>, %b: vector<32xf8E4M3FN>, %c: vector<8xf32>, %sb: vector<1x16xf8E8M0FNU>) {
  // expected-error@+1 {{'kordo.dpas_mx' op Scale B N dimension [16] must match B N dimension [32].}}
  %0 = kordo.dpas_mx %a, %b, %c scale_b = %sb : (vector<32xf8E4M3FN>, vector<32xf8E4M3FN>, vector<8xf32>, vector<1x16xf8E8M0FNU>) -> vector<8xf32>
  return
}
