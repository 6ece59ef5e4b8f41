// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// The property dictionary, converted at once: its errors, in their order.
func.func @no_properties(%v: vector<16x16xf16>) {
  // expected-error@+1 {{invalid properties {} for op kordo.convert_layout: expected key entry for input_layout in DictionaryAttr to set Properties.}}
  %0 = kordo.convert_layout %v : vector<16x16xf16>
  return
}

// -----

func.func @properties_not_a_dictionary(%v: vector<16x16xf16>) {
  // expected-error@+1 {{invalid properties [1] for op kordo.convert_layout: expected DictionaryAttr to set properties}}
  %0 = kordo.convert_layout %v <[1]> : vector<16x16xf16>
  return
}

// -----

func.func @input_layout_kind(%v: vector<16x16xf16>) {
  // expected-error@+1 {{invalid properties {input_layout = 1 : i64} for op kordo.convert_layout: Invalid attribute `input_layout` in property conversion: 1 : i64}}
  %0 = kordo.convert_layout %v <{input_layout = 1}> : vector<16x16xf16>
  return
}

// -----

func.func @no_target_layout(%v: vector<16x16xf16>) {
  // expected-error@+1 {{invalid properties {bogus, input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>} for op kordo.convert_layout: expected key entry for target_layout in DictionaryAttr to set Properties.}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, bogus}> : vector<16x16xf16>
  return
}

// -----

func.func @target_layout_kind(%v: vector<16x16xf16>) {
  // expected-error@+1 {{for op kordo.convert_layout: Invalid attribute `target_layout` in property conversion: [1, 16]}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, target_layout = [1, 16]}> : vector<16x16xf16>
  return
}

// -----

// The framework writes the unknown key as a string attribute, quoted.
func.func @unknown_key(%v: vector<16x16xf16>) {
  // expected-error@+1 {{for op kordo.convert_layout: unknown key '"bogus"' when parsing properties dictionary}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, bogus}> : vector<16x16xf16>
  return
}

// -----

func.func @layout_kind_in_attr_dict(%v: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.convert_layout' op attribute 'target_layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {target_layout = 3} : vector<16x16xf16>
  return
}

// -----

// Generated checks, in their order.
func.func @no_layouts(%v: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.convert_layout' op requires attribute 'input_layout'}}
  %0 = "kordo.convert_layout"(%v) : (vector<16x16xf16>) -> vector<16x16xf16>
  return
}

// -----

func.func @no_target_layout_generic(%v: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.convert_layout' op requires attribute 'target_layout'}}
  %0 = "kordo.convert_layout"(%v) <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : (vector<16x16xf16>) -> vector<16x16xf16>
  return
}

// -----

func.func @index_scalar(%i: index) {
  // expected-error@+1 {{'kordo.convert_layout' op operand #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type or index values of ranks 1/2/3/4/5/6/7/8 or 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type, but got 'index'}}
  %0 = kordo.convert_layout %i <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : index
  return
}

// -----

func.func @rank_zero(%v: vector<f32>) {
  // expected-error@+1 {{'kordo.convert_layout' op operand #0 must be vector of}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<f32>
  return
}

// -----

func.func @rank_nine(%v: vector<1x1x1x1x1x1x1x1x16xf32>) {
  // expected-error@+1 {{'kordo.convert_layout' op operand #0 must be vector of}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<1x1x1x1x1x1x1x1x16xf32>
  return
}

// -----

func.func @i2_elements(%v: vector<16xi2>) {
  // expected-error@+1 {{'kordo.convert_layout' op operand #0 must be vector of}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<16xi2>
  return
}

// -----

func.func @result_kind(%v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.convert_layout' op result #0 must be vector of}}
  %0 = "kordo.convert_layout"(%v) <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : (vector<16xf32>) -> tensor<16xf32>
  return
}

// -----

func.func @result_type_differs(%v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.convert_layout' op failed to verify that all of {source, result} have same type}}
  %0 = "kordo.convert_layout"(%v) <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : (vector<16xf32>) -> vector<16xf16>
  return
}

// -----

// The verifier, in its order.
func.func @levels_differ(%v: vector<32x64xf32>) {
  // expected-error@+1 {{'kordo.convert_layout' op expected input layout and target layout be WgLayout or SgLayout at the same time.}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, target_layout = #kordo.layout<inst_data = [8, 16]>}> : vector<32x64xf32>
  return
}

// -----

func.func @levels_differ_scalar(%s: f32) {
  // expected-error@+1 {{'kordo.convert_layout' op expected input layout and target layout be WgLayout or SgLayout at the same time.}}
  %0 = kordo.convert_layout %s <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<sg_layout = [4], sg_data = [4]>}> : f32
  return
}

// -----

// Neither distributes the shape: only the input is reported.
func.func @input_not_distributable(%v: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.convert_layout' op invalid input layout, data cannot be evenly distributed.}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 32], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [32, 1], lane_data = [1, 1]>}> : vector<16x16xf16>
  return
}

// -----

func.func @target_not_distributable(%v: vector<16x16xf16>) {
  // expected-error@+1 {{'kordo.convert_layout' op invalid target layout, data cannot be evenly distributed.}}
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, target_layout = #kordo.layout<inst_data = [8, 5]>}> : vector<16x16xf16>
  return
}
