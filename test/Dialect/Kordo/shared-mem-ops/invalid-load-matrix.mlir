// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors. The offsets are written in their list only.
func.func @offsets_in_properties(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{invalid properties {const_offsets = array<i64: 0, 0>} for op kordo.load_matrix: unknown key '"const_offsets"' when parsing properties dictionary}}
  %0 = kordo.load_matrix %md[0, 0] <{const_offsets = array<i64: 0, 0>}> : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

// The known keys are converted before unknown ones are looked for.
func.func @known_key_first(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{invalid properties {foo = 1 : i64, layout = 2 : i64} for op kordo.load_matrix: Invalid attribute `layout` in property conversion: 2 : i64}}
  %0 = kordo.load_matrix %md[0, 0] <{foo = 1, layout = 2 : i64}> : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @flag_of_wrong_kind(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{invalid properties {subgroup_block_io = 1 : i64} for op kordo.load_matrix: Invalid attribute `subgroup_block_io` in property conversion: 1 : i64}}
  %0 = kordo.load_matrix %md[0, 0] <{subgroup_block_io = 1 : i64}> : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @properties_not_a_dictionary(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{invalid properties [1] for op kordo.load_matrix: expected DictionaryAttr to set properties}}
  %0 = kordo.load_matrix %md[0, 0] <[1]> : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @layout_of_wrong_kind_in_attr_dict(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op attribute 'layout' failed to satisfy constraint: DistributeLayoutAttr instance}}
  %0 = kordo.load_matrix %md[0, 0] {layout = 1 : i64} : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @offsets_of_wrong_kind_in_attr_dict(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op attribute 'const_offsets' failed to satisfy constraint: i64 dense array attribute}}
  %0 = kordo.load_matrix %md[0, 0] {const_offsets = array<i32: 0, 0>} : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

func.func @flag_of_wrong_kind_in_attr_dict(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op attribute 'subgroup_block_io' failed to satisfy constraint: unit attribute}}
  %0 = kordo.load_matrix %md[0, 0] {subgroup_block_io = true} : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// -----

// One type per operand: the descriptor and each dynamic offset.
func.func @too_few_types(%md: !kordo.mem_desc<32x32xf16>, %i: index, %j: index) {
  // expected-error@+1 {{number of operands and types do not match: got 3 operands and 2 types}}
  %0 = kordo.load_matrix %md[%i, %j] : !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>
  return
}

// -----

func.func @too_many_types(%md: !kordo.mem_desc<32x32xf16>, %i: index) {
  // expected-error@+1 {{number of operands and types do not match: got 2 operands and 3 types}}
  %0 = kordo.load_matrix %md[%i, 0] : !kordo.mem_desc<32x32xf16>, index, index -> vector<8x16xf16>
  return
}

// -----

// The count is checked once the result types are read.
func.func @too_few_types_and_no_result_type(%md: !kordo.mem_desc<32x32xf16>, %i: index) {
  // expected-error@+1 {{expected non-function type}}
  %0 = kordo.load_matrix %md[%i, %i] : !kordo.mem_desc<32x32xf16>, index ->
  return
}

// -----

// The types go to the operands in order.
// expected-note@+1 {{prior use here}}
func.func @types_out_of_order(%md: !kordo.mem_desc<32x32xf16>, %i: index) {
  // expected-error@+1 {{use of value '%md' expects different type than prior uses: 'index' vs '!kordo.mem_desc<32x32xf16>'}}
  %0 = kordo.load_matrix %md[%i, %i] : index, !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>
  return
}

// -----

// Generated checks, in order.
func.func @missing_offsets(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op requires attribute 'const_offsets'}}
  %0 = "kordo.load_matrix"(%md) : (!kordo.mem_desc<32x32xf16>) -> vector<8x16xf16>
  return
}

// -----

func.func @descriptor_not_mem_desc(%m: memref<32x32xf16, 3>) {
  // expected-error@+1 {{'kordo.load_matrix' op operand #0 must be MemDesc describing the data in SLM, but got 'memref<32x32xf16, 3>'}}
  %0 = kordo.load_matrix %m[0, 0] : memref<32x32xf16, 3> -> vector<8x16xf16>
  return
}

// -----

func.func @offset_not_index(%md: !kordo.mem_desc<32x32xf16>, %i: index, %k: i32) {
  // expected-error@+1 {{'kordo.load_matrix' op operand #2 must be variadic of index, but got 'i32'}}
  %0 = kordo.load_matrix %md[%i, %k] : !kordo.mem_desc<32x32xf16>, index, i32 -> vector<8x16xf16>
  return
}

// -----

func.func @result_of_unsupported_type(%md: !kordo.mem_desc<32x32xindex>) {
  // expected-error@+1 {{'kordo.load_matrix' op result #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8 or 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type, but got 'vector<8xindex>'}}
  %0 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<32x32xindex> -> vector<8xindex>
  return
}

// -----

func.func @element_types_differ(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op failed to verify that all of {mem_desc, res} have same element type}}
  %0 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf32>
  return
}

// -----

// The hand-written checks. An offsets attribute in the attribute dictionary
// replaces the list's, leaving the offset operand without an entry: reported
// before anything pairs them.
func.func @offsets_without_entries(%md: !kordo.mem_desc<32x32xf16>, %i: index) {
  // expected-error@+1 {{'kordo.load_matrix' op expected 0 `offsets` operands for the dynamic entries of `const_offsets`, but got 1}}
  %0 = kordo.load_matrix %md[0, %i] {const_offsets = array<i64: 0, 0>} : !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>
  return
}

// -----

func.func @entries_without_offsets(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{'kordo.load_matrix' op expected 1 `offsets` operands for the dynamic entries of `const_offsets`, but got 0}}
  %0 = "kordo.load_matrix"(%md) <{const_offsets = array<i64: 0, -9223372036854775808>}> : (!kordo.mem_desc<32x32xf16>) -> vector<8x16xf16>
  return
}

// -----

// The parameter checks report without the operation's name.
func.func @data_exceeds_descriptor(%md: !kordo.mem_desc<32x32xf16>) {
  // expected-error@+1 {{data shape must not exceed mem_desc shape.}}
  %0 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<32x32xf16> -> vector<64x16xf16>
  return
}
