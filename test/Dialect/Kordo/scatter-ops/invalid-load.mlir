// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors: the property dictionary is converted where it stands.
func.func @chunk_size_of_wrong_kind(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Invalid attribute `chunk_size` in property conversion: "x"}}
  %0 = kordo.load %m[%o], %k <{chunk_size = "x"}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @hint_of_wrong_kind(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Invalid attribute `l1_hint` in property conversion: 1 : i64}}
  %0 = kordo.load %m[%o], %k <{l1_hint = 1}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @layout_of_wrong_kind(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Invalid attribute `layout` in property conversion: array<i32: 16>}}
  %0 = kordo.load %m[%o], %k <{layout = array<i32: 16>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @properties_not_a_dictionary(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{expected DictionaryAttr to set properties}}
  %0 = kordo.load %m[%o], %k <[1]> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @generic_chunk_size_of_wrong_kind(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{invalid properties {chunk_size = "x"} for op kordo.load: Invalid attribute `chunk_size` in property conversion: "x"}}
  %0 = "kordo.load"(%m, %o, %k) <{chunk_size = "x"}> : (memref<256xf32>, vector<16xindex>, vector<16xi1>) -> vector<16xf32>
  return
}

// -----

func.func @chunk_size_i32_in_attr_dict(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op attribute 'chunk_size' failed to satisfy constraint: 64-bit signless integer attribute}}
  %0 = kordo.load %m[%o], %k {chunk_size = 8 : i32} : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
  return
}

// -----

func.func @two_types(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{number of operands and types do not match: got 3 operands and 2 types}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex> -> vector<16xf32>
  return
}

// -----

func.func @two_offsets(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{expected ']'}}
  %0 = kordo.load %m[%o, %o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

// Generated checks, in their order.
func.func @chunk_size_i32(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op attribute 'chunk_size' failed to satisfy constraint: 64-bit signless integer attribute}}
  %0 = kordo.load %m[%o], %k <{chunk_size = 8 : i32}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
  return
}

// -----

func.func @source_of_rank_2(%m: memref<4x4xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op operand #0 must be 1D memref of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values or 64-bit unsigned integer or 32-bit unsigned integer or 64-bit signless integer or 32-bit signless integer, but got 'memref<4x4xf32>'}}
  %0 = kordo.load %m[%o], %k : memref<4x4xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @source_of_signed_4_bits(%m: memref<16xsi4>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #0 must be 1D memref of}}
  %0 = kordo.load %m[%o], %k : memref<16xsi4>, vector<16xindex>, vector<16xi1> -> vector<16xi4>
  return
}

// -----

func.func @source_signed_address(%a: si64, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #0 must be 1D memref of}}
  %0 = kordo.load %a[%o], %k : si64, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @source_index(%a: index, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #0 must be 1D memref of}}
  %0 = kordo.load %a[%o], %k : index, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @source_i16(%a: i16, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #0 must be 1D memref of}}
  %0 = kordo.load %a[%o], %k : i16, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @offsets_i32(%m: memref<256xf32>, %o: vector<16xi32>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op operand #1 must be fixed-length vector of index values or index, but got 'vector<16xi32>'}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xi32>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @offsets_scalable(%m: memref<256xf32>, %o: vector<[16]xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #1 must be fixed-length vector of index values or index, but got 'vector<[16]xindex>'}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<[16]xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @offsets_of_rank_0(%m: memref<256xf32>, %o: vector<index>, %k: vector<16xi1>) {
  // expected-error@+1 {{operand #1 must be fixed-length vector of index values or index, but got 'vector<index>'}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<index>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @mask_i8(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi8>) {
  // expected-error@+1 {{'kordo.load' op operand #2 must be fixed-length vector of 1-bit signless integer values or 1-bit signless integer, but got 'vector<16xi8>'}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi8> -> vector<16xf32>
  return
}

// -----

func.func @mask_unsigned(%m: memref<256xf32>, %i: index, %b: ui1) {
  // expected-error@+1 {{operand #2 must be fixed-length vector of 1-bit signless integer values or 1-bit signless integer, but got 'ui1'}}
  %0 = kordo.load %m[%i], %b : memref<256xf32>, index, ui1 -> f32
  return
}

// -----

func.func @mask_signed(%m: memref<256xf32>, %i: index, %b: si1) {
  // expected-error@+1 {{operand #2 must be fixed-length vector of 1-bit signless integer values or 1-bit signless integer, but got 'si1'}}
  %0 = kordo.load %m[%i], %b : memref<256xf32>, index, si1 -> f32
  return
}

// -----

func.func @result_index(%a: i64, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.load' op result #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8 or 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type, but got 'index'}}
  %0 = kordo.load %a[%i], %b : i64, index, i1 -> index
  return
}

// -----

// The verifier, in its order.
func.func @write_hint(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op invalid l1_hint: #kordo.cache_hint<write_back>}}
  %0 = kordo.load %m[%o], %k <{l1_hint = #kordo.cache_hint<write_back>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

// Only the first bad hint is reported, and it hides every later fault.
func.func @two_bad_hints(%m: memref<256xf16>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op invalid l2_hint: #kordo.cache_hint<write_through>}}
  %0 = kordo.load %m[%o], %k <{l2_hint = #kordo.cache_hint<write_through>, l3_hint = #kordo.cache_hint<write_back>}> : memref<256xf16>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @l3_hint(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op invalid l3_hint: #kordo.cache_hint<write_through>}}
  %0 = kordo.load %m[%o], %k <{l3_hint = #kordo.cache_hint<write_through>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @element_types(%m: memref<256xf16>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Value should have the same element type as MemRef.}}
  %0 = kordo.load %m[%o], %k : memref<256xf16>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// -----

func.func @scalar_element_type(%m: memref<256xf16>, %i: index, %b: i1) {
  // expected-error@+1 {{Value should have the same element type as MemRef.}}
  %0 = kordo.load %m[%i], %b : memref<256xf16>, index, i1 -> f32
  return
}

// -----

// The layout is checked before the offsets and the mask.
func.func @layout(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<8xi1>) {
  // expected-error@+1 {{'kordo.load' op Value shape is not distributable with the layout}}
  %0 = kordo.load %m[%o], %k <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : memref<256xf32>, vector<16xindex>, vector<8xi1> -> vector<10xf32>
  return
}

// -----

func.func @scalar_layout(%m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.load' op Value shape is not distributable with the layout}}
  %0 = kordo.load %m[%i], %b <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : memref<256xf32>, index, i1 -> f32
  return
}

// -----

// The shape rule; every case of it is in the unit tests.
func.func @scalar_with_chunk(%m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.load' op Expecting chunk size == 1 for scalar result}}
  %0 = kordo.load %m[%i], %b <{chunk_size = 2}> : memref<256xf32>, index, i1 -> f32
  return
}

// -----

func.func @scalar_with_vector_mask(%m: memref<256xf32>, %i: index, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op Expecting scalar mask and offsets.}}
  %0 = kordo.load %m[%i], %k : memref<256xf32>, index, vector<16xi1> -> f32
  return
}

// -----

func.func @per_lane_chunk(%m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.load' op value elements must match chunk size 4}}
  %0 = kordo.load %m[%i], %b <{chunk_size = 4}> : memref<256xf32>, index, i1 -> vector<8xf32>
  return
}

// -----

func.func @scalar_mask(%m: memref<256xf32>, %o: vector<16xindex>, %b: i1) {
  // expected-error@+1 {{'kordo.load' op Expecting a vector type mask.}}
  %0 = kordo.load %m[%o], %b : memref<256xf32>, vector<16xindex>, i1 -> vector<16xf32>
  return
}

// -----

func.func @mask_shape(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op Mask should match value except the chunk size dim.}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<4x4xf32>
  return
}

// -----

// Element counts past 64 bits are reported, not wrapped.
func.func @value_count_overflows(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.load' op value has more elements than fit in 64 bits}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<4294967296x4294967296xf32>
  return
}

// -----

func.func @mask_count_overflows(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<4294967296x4294967296xi1>) {
  // expected-error@+1 {{'kordo.load' op mask has more elements than fit in 64 bits}}
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<4294967296x4294967296xi1> -> vector<16xf32>
  return
}
