// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.
func.func @kind_outside_the_table(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{expected string or keyword containing one of the following enum values for attribute 'kind' [addf, addi, andi, assign, maximumf, maxnumf, maxs, maxu, minimumf, minnumf, mins, minu, mulf, muli, ori, xori]}}
  %0 = kordo.atomic_rmw add %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @kind_missing(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{expected string or keyword containing one of the following enum values for attribute 'kind' [}}
  %0 = kordo.atomic_rmw %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @kind_string_naming_nothing(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{invalid kind attribute specification: "fadd"}}
  %0 = kordo.atomic_rmw "fadd" %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @kind_out_of_range_in_attr_dict(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op attribute 'kind' failed to satisfy constraint: allowed 64-bit signless integer cases: 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}
  %0 = kordo.atomic_rmw "" %td, %m, %v {kind = 16 : i64} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @layout_of_wrong_kind_in_attr_dict(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op attribute 'layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.atomic_rmw addf %td, %m, %v {layout = [16]} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @generic_kind_of_wrong_kind(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{invalid properties {kind = "addf"} for op kordo.atomic_rmw: Invalid attribute `kind` in property conversion: "addf"}}
  %0 = "kordo.atomic_rmw"(%td, %m, %v) <{kind = "addf"}> : (!kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32>) -> vector<16xf32>
  return
}

// -----

func.func @scalar_mask(%td: !kordo.tensor_desc<16xf32>, %m: i1, %v: vector<16xf32>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'i1'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, i1, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @scalar_result(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{invalid kind of type specified: expected builtin.vector, but found 'f32'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> f32
  return
}

// -----

// Generated checks, in their order.
func.func @kind_missing_after_empty_string(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op requires attribute 'kind'}}
  %0 = kordo.atomic_rmw "" %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @descriptor_not_tdesc(%td: memref<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op operand #0 must be TensorDesc describing regions of interested data., but got 'memref<16xf32>'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : memref<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @mask_scalable(%td: !kordo.tensor_desc<16xf32>, %m: vector<[16]xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op operand #1 must be fixed-length vector of 1-bit signless integer values, but got 'vector<[16]xi1>'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<[16]xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @mask_of_rank_0(%td: !kordo.tensor_desc<16xf32>, %m: vector<i1>, %v: vector<16xf32>) {
  // expected-error@+1 {{operand #1 must be fixed-length vector of 1-bit signless integer values, but got 'vector<i1>'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<i1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @mask_i8(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi8>, %v: vector<16xf32>) {
  // expected-error@+1 {{operand #1 must be fixed-length vector of 1-bit signless integer values, but got 'vector<16xi8>'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi8>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @value_of_rank_9(%td: !kordo.tensor_desc<1x1x1x1x1x1x1x1x16xf32>, %m: vector<16xi1>, %v: vector<1x1x1x1x1x1x1x1x16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op operand #2 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8, but got 'vector<1x1x1x1x1x1x1x1x16xf32>'}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<1x1x1x1x1x1x1x1x16xf32>, vector<16xi1>, vector<1x1x1x1x1x1x1x1x16xf32> -> vector<1x1x1x1x1x1x1x1x16xf32>
  return
}

// -----

func.func @result_index_elements(%td: !kordo.tensor_desc<16xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op result #0 must be vector of 1-bit signless integer}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xindex>
  return
}

// -----

func.func @element_types(%td: !kordo.tensor_desc<16xf16>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op failed to verify that all of {tensorDesc, value, result} have same element type}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf16>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// -----

func.func @shapes(%td: !kordo.tensor_desc<8x16xf32>, %m: vector<16xi1>, %v: vector<16x8xf32>) {
  // expected-error@+1 {{'kordo.atomic_rmw' op failed to verify that all of {tensorDesc, value, result} have same shape}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<8x16xf32>, vector<16xi1>, vector<16x8xf32> -> vector<16x8xf32>
  return
}

// -----

// A dynamic size never matches a vector's.
func.func @dynamic_descriptor(%td: !kordo.tensor_desc<?xf32>, %m: vector<16xi1>, %v: vector<16xf32>) {
  // expected-error@+1 {{have same shape}}
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<?xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}
