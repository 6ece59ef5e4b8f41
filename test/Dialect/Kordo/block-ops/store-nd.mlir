// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @store
func.func @store(%v: vector<8x16xf16>, %l: vector<8xf16>, %td: !kordo.tensor_desc<8x16xf16>,
                 %ta: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1>>, %j: index) {
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0]  : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  // GENERIC: "kordo.store_nd"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: 0, 0>}> : (vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>) -> ()
  kordo.store_nd %v, %td[0, 0] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, %{{.*}}] <{l1_hint = #kordo.cache_hint<write_back>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %td[0, %j] <{l1_hint = #kordo.cache_hint<write_back>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // Every store hint on every level.
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<uncached>, l3_hint = #kordo.cache_hint<write_through>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %td[0, 0] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<uncached>, l3_hint = #kordo.cache_hint<write_through>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<write_through>, l2_hint = #kordo.cache_hint<write_back>, l3_hint = #kordo.cache_hint<cached>}> {t.a} : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %td[0, 0] <{l1_hint = #kordo.cache_hint<write_through>, l2_hint = #kordo.cache_hint<write_back>, l3_hint = #kordo.cache_hint<cached>, junk = 3}> {t.a} : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %td[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // Named in both dictionaries, the property dictionary's value is kept, in
  // the custom form as in the generic one; the offsets list wins over a
  // `const_offsets` entry.
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 1] <{l2_hint = #kordo.cache_hint<write_back>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %td[0, 1] <{const_offsets = array<i64: 5, 5>, l2_hint = #kordo.cache_hint<write_back>}> {l2_hint = #kordo.cache_hint<uncached>} : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0] <{l2_hint = #kordo.cache_hint<write_back>}> : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  "kordo.store_nd"(%v, %td) <{const_offsets = array<i64: 0, 0>, l2_hint = #kordo.cache_hint<write_back>}> {l2_hint = #kordo.cache_hint<uncached>} : (vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>) -> ()
  // Per-lane form: the offsets count is not checked.
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0]  : vector<8xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %l, %td[0] : vector<8xf16>, !kordo.tensor_desc<8x16xf16>
  // An array length of 1 is accepted.
  // CHECK: kordo.store_nd %{{.*}}, %{{.*}}[0, 0]  : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.store_nd %v, %ta[0, 0] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1>>
  return
}
