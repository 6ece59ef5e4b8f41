// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors.
func.func @offsets_in_properties(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{invalid properties {const_offsets = array<i64: 0, 0>} for op kordo.store_matrix: unknown key '"const_offsets"' when parsing properties dictionary}}
  kordo.store_matrix %v, %md[0, 0] <{const_offsets = array<i64: 0, 0>}> : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @unknown_key(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{invalid properties {foo = 1 : i64, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>} for op kordo.store_matrix: unknown key '"foo"' when parsing properties dictionary}}
  kordo.store_matrix %v, %md[0, 0] <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, foo = 1}> : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @flag_of_wrong_kind(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{invalid properties {subgroup_block_io = 1 : i64} for op kordo.store_matrix: Invalid attribute `subgroup_block_io` in property conversion: 1 : i64}}
  kordo.store_matrix %v, %md[0, 0] <{subgroup_block_io = 1 : i64}> : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @layout_of_wrong_kind_in_attr_dict(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{'kordo.store_matrix' op attribute 'layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  kordo.store_matrix %v, %md[0, 0] {layout = 1 : i64} : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @too_few_types(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %i: index) {
  // expected-error@+1 {{number of operands and types do not match: got 3 operands and 2 types}}
  kordo.store_matrix %v, %md[0, %i, 4] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

func.func @type_of_the_value_only(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %i: index) {
  // expected-error@+1 {{number of operands and types do not match: got 3 operands and 1 types}}
  kordo.store_matrix %v, %md[0, %i] : vector<8xf16>
  return
}

// -----

func.func @too_many_types(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{number of operands and types do not match: got 2 operands and 3 types}}
  kordo.store_matrix %v, %md[0, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index
  return
}

// -----

// The types go to the operands in order.
// expected-note@+1 {{prior use here}}
func.func @types_out_of_order(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %i: index) {
  // expected-error@+1 {{use of value '%md' expects different type than prior uses: 'index' vs '!kordo.mem_desc<16x16xf16>'}}
  kordo.store_matrix %v, %md[%i, 0] : vector<8xf16>, index, !kordo.mem_desc<16x16xf16>
  return
}

// -----

// Generated checks, in order.
func.func @missing_offsets(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{'kordo.store_matrix' op requires attribute 'const_offsets'}}
  "kordo.store_matrix"(%v, %md) : (vector<8xf16>, !kordo.mem_desc<16x16xf16>) -> ()
  return
}

// -----

// Only the first operand's message, though the element types differ too.
func.func @data_of_unsupported_type(%v: vector<1x1x1x1x1x1x1x1x8xf16>, %md: !kordo.mem_desc<16x16xf32>) {
  // expected-error@+1 {{'kordo.store_matrix' op operand #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8 or 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type, but got 'vector<1x1x1x1x1x1x1x1x8xf16>'}}
  kordo.store_matrix %v, %md[0, 0] : vector<1x1x1x1x1x1x1x1x8xf16>, !kordo.mem_desc<16x16xf32>
  return
}

// -----

func.func @descriptor_not_mem_desc(%v: vector<8xf16>, %m: memref<16x16xf16, 3>) {
  // expected-error@+1 {{'kordo.store_matrix' op operand #1 must be MemDesc describing the data in SLM, but got 'memref<16x16xf16, 3>'}}
  kordo.store_matrix %v, %m[0, 0] : vector<8xf16>, memref<16x16xf16, 3>
  return
}

// -----

func.func @offset_not_index(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %k: i64) {
  // expected-error@+1 {{'kordo.store_matrix' op operand #2 must be variadic of index, but got 'i64'}}
  kordo.store_matrix %v, %md[%k, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, i64
  return
}

// -----

func.func @element_types_differ(%v: vector<16xf32>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{'kordo.store_matrix' op failed to verify that all of {mem_desc, data} have same element type}}
  kordo.store_matrix %v, %md[0, 0] : vector<16xf32>, !kordo.mem_desc<16x16xf16>
  return
}

// -----

// The hand-written checks: the offsets against their operands first.
func.func @offsets_without_entries(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %i: index) {
  // expected-error@+1 {{'kordo.store_matrix' op expected 0 `offsets` operands for the dynamic entries of `const_offsets`, but got 1}}
  kordo.store_matrix %v, %md[%i, 0] {const_offsets = array<i64: 0, 0>} : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index
  return
}

// -----

func.func @entries_without_offsets(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>) {
  // expected-error@+1 {{'kordo.store_matrix' op expected 2 `offsets` operands for the dynamic entries of `const_offsets`, but got 0}}
  "kordo.store_matrix"(%v, %md) <{const_offsets = array<i64: -9223372036854775808, -9223372036854775808>}> : (vector<8xf16>, !kordo.mem_desc<16x16xf16>) -> ()
  return
}

// -----

// The parameter checks report without the operation's name.
func.func @flag_on_scalar(%s: f16, %md: !kordo.mem_desc<16x16xf16, #kordo.mem_layout<block = [8, 16]>>) {
  // expected-error@+1 {{subgroup_block_io are only allowed when result is a VectorType.}}
  kordo.store_matrix %s, %md[0, 0] <{subgroup_block_io}> : f16, !kordo.mem_desc<16x16xf16, #kordo.mem_layout<block = [8, 16]>>
  return
}
