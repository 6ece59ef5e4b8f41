// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.
func.func @layout_kind_in_attr_dict(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op attribute 'layout_a' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.dpas %a, %b {layout_a = array<i32: 1, 16>} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @layout_kind_in_properties(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{Invalid attribute `layout_b` in property conversion: 1 : i64}}
  %0 = "kordo.dpas"(%a, %b) <{layout_b = 1}> : (vector<8x16xf16>, vector<16x16xf16>) -> vector<8x16xf32>
  return
}

// -----

func.func @lhs_type_not_vector(%a: f16, %b: vector<16x16xf16>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'f16'}}
  %0 = kordo.dpas %a, %b : f16, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @result_type_not_vector(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'f32'}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> f32
  return
}

// -----

func.func @accumulator_without_type(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf32>) {
  // expected-error@+1 {{number of operands and types do not match: got 1 operands and 0 types}}
  %0 = kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

// Trait checks.
func.func @one_operand(%a: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op expected 2 or more operands, but found 1}}
  %0 = "kordo.dpas"(%a) : (vector<8x16xf16>) -> vector<8x16xf32>
  return
}

// -----

// Generated checks, in their order.
func.func @scalable_lhs(%a: vector<[8]x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op operand #0 must be fixed-length vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4, but got 'vector<[8]x16xf16>'}}
  %0 = kordo.dpas %a, %b : vector<[8]x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @scalar_lhs(%a: f16, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op operand #0 must be fixed-length vector of}}
  %0 = "kordo.dpas"(%a, %b) : (f16, vector<16x16xf16>) -> vector<8x16xf32>
  return
}

// -----

func.func @rank_five_rhs(%a: vector<8x16xf16>, %b: vector<1x1x1x16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op operand #1 must be fixed-length vector of}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<1x1x1x16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @two_accumulators(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf32>) {
  // expected-error@+1 {{'kordo.dpas' op operand group starting at #2 requires 0 or 1 element, but found 2}}
  %0 = "kordo.dpas"(%a, %b, %c, %c) : (vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32>, vector<8x16xf32>) -> vector<8x16xf32>
  return
}

// -----

func.func @rank_zero_accumulator(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<f32>) {
  // expected-error@+1 {{'kordo.dpas' op operand #2 must be fixed-length vector of}}
  %0 = kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16>, vector<f32> -> vector<8x16xf32>
  return
}

// -----

func.func @index_result(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op result #0 must be fixed-length vector of}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xindex>
  return
}

// -----

func.func @element_types_differ(%a: vector<8x16xf16>, %b: vector<16x16xbf16>) {
  // expected-error@+1 {{'kordo.dpas' op failed to verify that all of {lhs, rhs} have same element type}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xbf16> -> vector<8x16xf32>
  return
}

// -----

// The verifier, in its order. The result's layout is examined first, even
// when the accumulator and the dimensions are wrong too.
func.func @result_layout(%a: vector<8x16xf16>, %b: vector<8x16xf16>, %c: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Result shape is not distributable with the layout}}
  %0 = kordo.dpas %a, %b, %c {layout_a = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>} : vector<8x16xf16>, vector<8x16xf16>, vector<8x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @a_layout(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op A shape is not distributable with the layout}}
  %0 = kordo.dpas %a, %b {layout_a = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @b_layout(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op B shape is not distributable with the layout}}
  %0 = kordo.dpas %a, %b {layout_b = #kordo.layout<sg_layout = [3, 1], sg_data = [4, 16]>} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @accumulator_type(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Accumulator type must match result type.}}
  %0 = kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @a_one_dimensional(%a: vector<8xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op A operand must be at least a 2D vector.}}
  %0 = kordo.dpas %a, %b : vector<8xf16>, vector<16x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @b_one_dimensional(%a: vector<8x16xf16>, %b: vector<16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op B operand must be at least a 2D vector.}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @result_one_dimensional(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Result must be at least a 2D vector.}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<128xf32>
  return
}

// -----

func.func @rank_mismatch(%a: vector<2x8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Rank mismatch among A, B, and result.}}
  %0 = kordo.dpas %a, %b : vector<2x8x16xf16>, vector<16x16xf16> -> vector<2x8x16xf32>
  return
}

// -----

// The result is compared first at each batch dimension.
func.func @batch_result(%a: vector<2x8x16xf16>, %b: vector<3x16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Batch dimension mismatch at dim 0: A has 2 but result has 4.}}
  %0 = kordo.dpas %a, %b : vector<2x8x16xf16>, vector<3x16x16xf16> -> vector<4x8x16xf32>
  return
}

// -----

func.func @batch_b(%a: vector<1x2x8x16xf16>, %b: vector<1x3x16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op Batch dimension mismatch at dim 1: A has 2 but B has 3.}}
  %0 = kordo.dpas %a, %b : vector<1x2x8x16xf16>, vector<1x3x16x16xf16> -> vector<1x2x8x16xf32>
  return
}

// -----

func.func @k_dimension(%a: vector<8x16xf16>, %b: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op K-dimension mismatch: A has K=16 but B has K=8.}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<8x16xf16> -> vector<8x16xf32>
  return
}

// -----

func.func @m_dimension(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.dpas' op M-dimension mismatch: A has M=8 but result has M=4.}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<4x16xf32>
  return
}

// -----

func.func @n_dimension(%a: vector<8x16xf16>, %b: vector<16x8xf16>) {
  // expected-error@+1 {{'kordo.dpas' op N-dimension mismatch: B has N=8 but result has N=16.}}
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x8xf16> -> vector<8x16xf32>
  return
}

// -----

// Dimensions past 32 bits are printed in full.
func.func @large_dimensions(%a: vector<8x4294967296xi8>, %b: vector<4294967297x16xi8>) {
  // expected-error@+1 {{'kordo.dpas' op K-dimension mismatch: A has K=4294967296 but B has K=4294967297.}}
  %0 = kordo.dpas %a, %b : vector<8x4294967296xi8>, vector<4294967297x16xi8> -> vector<8x16xi32>
  return
}
