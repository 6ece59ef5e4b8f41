// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors: the property dictionary is converted where it stands.
func.func @chunk_size_of_wrong_kind(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Invalid attribute `chunk_size` in property conversion: "x"}}
  kordo.store %v, %m[%o], %k <{chunk_size = "x"}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @hint_of_wrong_kind(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Invalid attribute `l1_hint` in property conversion: 1 : i64}}
  kordo.store %v, %m[%o], %k <{l1_hint = 1}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @properties_not_a_dictionary(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{expected DictionaryAttr to set properties}}
  kordo.store %v, %m[%o], %k <[1]> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @hint_i32_in_attr_dict(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op attribute 'l2_hint' failed to satisfy constraint: Describe the cache settings for prefetch/load/store operators}}
  kordo.store %v, %m[%o], %k {l2_hint = 1 : i32} : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @three_types(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{number of operands and types do not match: got 4 operands and 3 types}}
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>
  return
}

// -----

// Generated checks, in their order.
func.func @chunk_size_i32(%v: vector<16x8xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op attribute 'chunk_size' failed to satisfy constraint: 64-bit signless integer attribute}}
  "kordo.store"(%v, %m, %o, %k) <{chunk_size = 8 : i32}> : (vector<16x8xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>) -> ()
  return
}

// -----

func.func @value_index(%v: index, %m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.store' op operand #0 must be vector of 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type values of ranks 1/2/3/4/5/6/7/8 or 1-bit signless integer or 4-bit signless integer or 8-bit signless integer or 16-bit signless integer or 32-bit signless integer or 64-bit signless integer or 1-bit signed integer or 8-bit signed integer or 16-bit signed integer or 32-bit signed integer or 64-bit signed integer or 1-bit unsigned integer or 8-bit unsigned integer or 16-bit unsigned integer or 32-bit unsigned integer or 64-bit unsigned integer or f4E2M1FN type or f8E4M3FN type or f8E5M2 type or f8E8M0FNU type or 16-bit float or 32-bit float or 64-bit float or bfloat16 type or tf32 type, but got 'index'}}
  kordo.store %v, %m[%i], %b : index, memref<256xf32>, index, i1
  return
}

// -----

func.func @dest_signed_address(%v: vector<16xf32>, %a: si64, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op operand #1 must be 1D memref of 1-bit signless integer}}
  kordo.store %v, %a[%o], %k : vector<16xf32>, si64, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @offsets_scalable(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<[16]xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op operand #2 must be fixed-length vector of index values or index, but got 'vector<[16]xindex>'}}
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<[16]xindex>, vector<16xi1>
  return
}

// -----

func.func @mask_unsigned(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xui1>) {
  // expected-error@+1 {{'kordo.store' op operand #3 must be fixed-length vector of 1-bit signless integer values or 1-bit signless integer, but got 'vector<16xui1>'}}
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xui1>
  return
}

// -----

// The verifier, in its order.
func.func @read_hint(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op invalid l2_hint: #kordo.cache_hint<streaming>}}
  kordo.store %v, %m[%o], %k <{l2_hint = #kordo.cache_hint<streaming>}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

// Only the first bad hint is reported, and it hides every later fault.
func.func @two_bad_hints(%v: vector<16xf32>, %m: memref<256xf16>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op invalid l1_hint: #kordo.cache_hint<read_invalidate>}}
  kordo.store %v, %m[%o], %k <{l1_hint = #kordo.cache_hint<read_invalidate>, l3_hint = #kordo.cache_hint<streaming>}> : vector<16xf32>, memref<256xf16>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @l3_hint(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op invalid l3_hint: #kordo.cache_hint<read_invalidate>}}
  kordo.store %v, %m[%o], %k <{l3_hint = #kordo.cache_hint<read_invalidate>}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @element_types(%v: vector<16xf32>, %m: memref<256xf16>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{Value should have the same element type as MemRef.}}
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf16>, vector<16xindex>, vector<16xi1>
  return
}

// -----

// The layout is checked before the offsets and the mask.
func.func @layout(%v: vector<10xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // expected-error@+1 {{'kordo.store' op Value shape is not distributable with the layout}}
  kordo.store %v, %m[%o], %k <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<10xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// -----

func.func @scalar_layout(%s: f32, %m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.store' op Value shape is not distributable with the layout}}
  kordo.store %s, %m[%i], %b <{layout = #kordo.layout<lane_layout = [16], lane_data = [2]>}> : f32, memref<256xf32>, index, i1
  return
}

// -----

// The shape rule is the one of loads (every case is in the unit tests).
func.func @mask_count(%v: vector<16xf32>, %m: memref<256xf32>, %o: vector<16xindex>, %k: vector<8xi1>) {
  // expected-error@+1 {{'kordo.store' op Mask should match value except the chunk size dim.}}
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<8xi1>
  return
}

// -----

func.func @value_count_overflows(%v: vector<4294967296x4294967296xf32>, %m: memref<256xf32>, %i: index, %b: i1) {
  // expected-error@+1 {{'kordo.store' op value has more elements than fit in 64 bits}}
  kordo.store %v, %m[%i], %b : vector<4294967296x4294967296xf32>, memref<256xf32>, index, i1
  return
}
