// RUN: kordo-opt %s -split-input-file -verify-diagnostics

func.func @wrong_kind_in_properties(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{Invalid attribute `l3_hint` in property conversion: #kordo<memory_space slm>}}
  kordo.prefetch_nd %td[0, 0] <{l3_hint = #kordo<memory_space slm>}> : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @wrong_kind_in_attr_dict(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op attribute 'const_offsets' failed to satisfy constraint: i64 dense array attribute}}
  kordo.prefetch_nd %td[0, 0] {const_offsets = [0, 0]} : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @descriptor_not_tdesc(%v: vector<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op operand #0 must be TensorDesc describing regions of interested data., but got 'vector<8x16xf16>'}}
  kordo.prefetch_nd %v[0, 0] : vector<8x16xf16>
  return
}

// -----

func.func @missing_offsets(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op requires attribute 'const_offsets'}}
  "kordo.prefetch_nd"(%td) : (!kordo.tensor_desc<8x16xf16>) -> ()
  return
}

// -----

func.func @sentinel_without_operand(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op expected 2 `offsets` operands for the dynamic entries of `const_offsets`, but got 0}}
  "kordo.prefetch_nd"(%td) <{const_offsets = array<i64: -9223372036854775808, -9223372036854775808>}> : (!kordo.tensor_desc<8x16xf16>) -> ()
  return
}

// -----

func.func @write_back(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op invalid l1_hint: #kordo.cache_hint<write_back>}}
  kordo.prefetch_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<write_back>}> : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @write_through_l2(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l2_hint: #kordo.cache_hint<write_through>}}
  kordo.prefetch_nd %td[0, 0] <{l2_hint = #kordo.cache_hint<write_through>}> : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @write_back_l3(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{invalid l3_hint: #kordo.cache_hint<write_back>}}
  kordo.prefetch_nd %td[0, 0] <{l3_hint = #kordo.cache_hint<write_back>}> : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @offsets_rank(%td: !kordo.tensor_desc<8x16xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op Mismatched ranks between offsets and tensor descriptor}}
  kordo.prefetch_nd %td[0] : !kordo.tensor_desc<8x16xf16>
  return
}

// -----

func.func @empty_offsets(%td: !kordo.tensor_desc<16xf16>) {
  // expected-error@+1 {{Mismatched ranks between offsets and tensor descriptor}}
  kordo.prefetch_nd %td[] : !kordo.tensor_desc<16xf16>
  return
}

// -----

func.func @layout_not_distributable(%td: !kordo.tensor_desc<8x8xf16>) {
  // expected-error@+1 {{'kordo.prefetch_nd' op TensorDesc shape is not distributable with the layout}}
  kordo.prefetch_nd %td[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : !kordo.tensor_desc<8x8xf16>
  return
}

// -----

func.func @missing_type(%td: !kordo.tensor_desc<8x8xf16>) {
  // expected-error@+1 {{expected ':'}}
  kordo.prefetch_nd %td[0, 0]
  return
}
