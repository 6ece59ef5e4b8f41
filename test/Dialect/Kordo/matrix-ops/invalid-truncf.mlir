// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.
func.func @two_source_types(%v: vector<4xf32>) {
  // expected-error@+1 {{number of operands and types do not match: got 1 operands and 2 types}}
  %0 = kordo.truncf %v : vector<4xf32>, vector<4xf32> -> vector<4xf16>
  return
}

// -----

// The framework's own text for an operation without properties.
func.func @properties(%v: vector<4xf32>) {
  // expected-error@+1 {{invalid properties {bogus} for op kordo.truncf: this operation does not support properties}}
  %0 = "kordo.truncf"(%v) <{bogus}> : (vector<4xf32>) -> vector<4xf16>
  return
}

// -----

// Trait checks.
func.func @two_results(%v: vector<4xf32>) {
  // expected-error@+1 {{'kordo.truncf' op requires one result}}
  %0:2 = kordo.truncf %v : vector<4xf32> -> vector<4xf16>, vector<4xf16>
  return
}

// -----

// Generated checks, in their order.
func.func @scalar_source(%s: f32) {
  // expected-error@+1 {{'kordo.truncf' op operand #0 must be fixed-length vector of f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values, but got 'f32'}}
  %0 = kordo.truncf %s : f32 -> vector<4xf16>
  return
}

// -----

func.func @integer_source(%v: vector<4xi32>) {
  // expected-error@+1 {{'kordo.truncf' op operand #0 must be fixed-length vector of}}
  %0 = kordo.truncf %v : vector<4xi32> -> vector<4xf16>
  return
}

// -----

func.func @scalable_source(%v: vector<[4]xf32>) {
  // expected-error@+1 {{'kordo.truncf' op operand #0 must be fixed-length vector of}}
  %0 = kordo.truncf %v : vector<[4]xf32> -> vector<[4]xf16>
  return
}

// -----

func.func @rank_zero_source(%v: vector<f32>) {
  // expected-error@+1 {{'kordo.truncf' op operand #0 must be fixed-length vector of}}
  %0 = kordo.truncf %v : vector<f32> -> vector<f16>
  return
}

// -----

func.func @other_float_result(%v: vector<4xf32>) {
  // expected-error@+1 {{'kordo.truncf' op result #0 must be fixed-length vector of}}
  %0 = kordo.truncf %v : vector<4xf32> -> vector<4xf8E4M3FNUZ>
  return
}

// -----

func.func @ranks_differ(%v: vector<4x8xf32>) {
  // expected-error@+1 {{'kordo.truncf' op failed to verify that all of {source, result} have same rank}}
  %0 = kordo.truncf %v : vector<4x8xf32> -> vector<32xf16>
  return
}

// -----

func.func @shapes_differ(%v: vector<4x8xf32>) {
  // expected-error@+1 {{'kordo.truncf' op failed to verify that all of {source, result} have same shape}}
  %0 = kordo.truncf %v : vector<4x8xf32> -> vector<8x4xf16>
  return
}

// -----

// The verifier.
func.func @widening(%v: vector<4xf16>) {
  // expected-error@+1 {{'kordo.truncf' op input type must be wider than result type.}}
  %0 = kordo.truncf %v : vector<4xf16> -> vector<4xf32>
  return
}

// -----

func.func @equal_widths(%v: vector<4xf16>) {
  // expected-error@+1 {{'kordo.truncf' op input type must be wider than result type.}}
  %0 = kordo.truncf %v : vector<4xf16> -> vector<4xbf16>
  return
}

// -----

func.func @equal_widths_reversed(%v: vector<4xbf16>) {
  // expected-error@+1 {{'kordo.truncf' op input type must be wider than result type.}}
  %0 = kordo.truncf %v : vector<4xbf16> -> vector<4xf16>
  return
}

// -----

func.func @equal_8_bit_widths(%v: vector<4xf8E4M3FN>) {
  // expected-error@+1 {{'kordo.truncf' op input type must be wider than result type.}}
  %0 = kordo.truncf %v : vector<4xf8E4M3FN> -> vector<4xf8E5M2>
  return
}

// -----

func.func @same_type(%v: vector<4xf32>) {
  // expected-error@+1 {{'kordo.truncf' op input type must be wider than result type.}}
  %0 = kordo.truncf %v : vector<4xf32> -> vector<4xf32>
  return
}
