// RUN: kordo-opt %s -split-input-file -verify-diagnostics

// Parse-time errors: the property dictionary is converted where it stands.
func.func @alignment_of_wrong_kind(%a: i64, %o: vector<16xindex>) {
  // expected-error@+1 {{Invalid attribute `offset_align_byte` in property conversion: "x"}}
  kordo.prefetch %a[%o] <{offset_align_byte = "x"}> : i64, vector<16xindex>
  return
}

// -----

func.func @hint_of_wrong_kind(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{Invalid attribute `l1_hint` in property conversion: 1 : i64}}
  kordo.prefetch %m[%o] <{l1_hint = 1}> : memref<256xf32>, vector<16xindex>
  return
}

// -----

func.func @properties_not_a_dictionary(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{expected DictionaryAttr to set properties}}
  kordo.prefetch %m[%o] <[1]> : memref<256xf32>, vector<16xindex>
  return
}

// -----

func.func @alignment_i32_in_attr_dict(%a: i64, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op attribute 'offset_align_byte' failed to satisfy constraint: 64-bit signless integer attribute}}
  kordo.prefetch %a[%o] {offset_align_byte = 4 : i32} : i64, vector<16xindex>
  return
}

// -----

func.func @one_type(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{number of operands and types do not match: got 2 operands and 1 types}}
  kordo.prefetch %m[%o] : memref<256xf32>
  return
}

// -----

func.func @three_types(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{number of operands and types do not match: got 2 operands and 3 types}}
  kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>, i1
  return
}

// -----

// Generated checks, in their order.
func.func @alignment_i32(%a: i64, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op attribute 'offset_align_byte' failed to satisfy constraint: 64-bit signless integer attribute}}
  kordo.prefetch %a[%o] <{offset_align_byte = 4 : i32}> : i64, vector<16xindex>
  return
}

// -----

func.func @source_index(%a: index, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op operand #0 must be 1D memref of 1-bit signless integer}}
  kordo.prefetch %a[%o] : index, vector<16xindex>
  return
}

// -----

func.func @offsets_of_rank_0(%m: memref<256xf32>, %o: vector<index>) {
  // expected-error@+1 {{'kordo.prefetch' op operand #1 must be fixed-length vector of index values or index, but got 'vector<index>'}}
  kordo.prefetch %m[%o] : memref<256xf32>, vector<index>
  return
}

// -----

// The verifier, in its order.
func.func @write_hint(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op invalid l2_hint: #kordo.cache_hint<write_back>}}
  kordo.prefetch %m[%o] <{l2_hint = #kordo.cache_hint<write_back>}> : memref<256xf32>, vector<16xindex>
  return
}

// -----

// Only the first bad hint is reported, and it comes before the alignment.
func.func @two_bad_hints(%a: i64, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op invalid l1_hint: #kordo.cache_hint<write_through>}}
  kordo.prefetch %a[%o] <{l1_hint = #kordo.cache_hint<write_through>, l2_hint = #kordo.cache_hint<write_back>}> : i64, vector<16xindex>
  return
}

// -----

func.func @l3_hint(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op invalid l3_hint: #kordo.cache_hint<write_through>}}
  kordo.prefetch %m[%o] <{l3_hint = #kordo.cache_hint<write_through>}> : memref<256xf32>, vector<16xindex>
  return
}

// -----

func.func @address_without_alignment(%a: i64, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op offset_align_byte is required with integer source.}}
  kordo.prefetch %a[%o] : i64, vector<16xindex>
  return
}

// -----

func.func @memref_with_alignment(%m: memref<256xf32>, %o: vector<16xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op offset_align_byte only allowed with integer source.}}
  kordo.prefetch %m[%o] <{offset_align_byte = 4}> : memref<256xf32>, vector<16xindex>
  return
}

// -----

func.func @layout(%m: memref<256xf32>, %o: vector<10xindex>) {
  // expected-error@+1 {{'kordo.prefetch' op offset shape is not distributable with the layout}}
  kordo.prefetch %m[%o] <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : memref<256xf32>, vector<10xindex>
  return
}
