// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @prefetch
func.func @prefetch(%td: !kordo.tensor_desc<8x16xf16>,
                    %ta: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>,
                    %i: index, %j: index) {
  // CHECK: kordo.prefetch_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16>{{$}}
  // GENERIC: "kordo.prefetch_nd"(%{{.*}}) <{const_offsets = array<i64: 0, 0>}> : (!kordo.tensor_desc<8x16xf16>) -> ()
  kordo.prefetch_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.prefetch_nd %{{.*}}[%{{.*}}, %{{.*}}]  : !kordo.tensor_desc<8x16xf16>{{$}}
  // GENERIC: <{const_offsets = array<i64: -9223372036854775808, -9223372036854775808>}>
  kordo.prefetch_nd %td[%i, %j] : !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.prefetch_nd %{{.*}}[0, %{{.*}}] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<uncached>}> : !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.prefetch_nd %td[0, %j] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<uncached>}> : !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.prefetch_nd %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<streaming>, l3_hint = #kordo.cache_hint<read_invalidate>, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.b = "x"} : !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.prefetch_nd %td[0, 0] <{l3_hint = #kordo.cache_hint<read_invalidate>, l1_hint = #kordo.cache_hint<streaming>, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, other}> {t.b = "x"} : !kordo.tensor_desc<8x16xf16>
  // Named in both dictionaries, the property dictionary's value is kept, in
  // the custom form as in the generic one.
  // CHECK: kordo.prefetch_nd %{{.*}}[0, 0] <{l3_hint = #kordo.cache_hint<streaming>}> : !kordo.tensor_desc<8x16xf16>{{$}}
  kordo.prefetch_nd %td[0, 0] <{l3_hint = #kordo.cache_hint<streaming>}> {l3_hint = #kordo.cache_hint<cached>} : !kordo.tensor_desc<8x16xf16>
  // CHECK: kordo.prefetch_nd %{{.*}}[0, 0] <{l3_hint = #kordo.cache_hint<streaming>}> : !kordo.tensor_desc<8x16xf16>{{$}}
  "kordo.prefetch_nd"(%td) <{const_offsets = array<i64: 0, 0>, l3_hint = #kordo.cache_hint<streaming>}> {l3_hint = #kordo.cache_hint<cached>} : (!kordo.tensor_desc<8x16xf16>) -> ()
  // The prefetch does not read the encoding.
  // CHECK: kordo.prefetch_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>{{$}}
  kordo.prefetch_nd %ta[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>
  return
}
