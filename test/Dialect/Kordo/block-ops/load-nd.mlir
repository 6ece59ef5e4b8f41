// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @block_forms
func.func @block_forms(%td: !kordo.tensor_desc<8x16xf16>, %tt: !kordo.tensor_desc<16x8xf32>,
                       %tp: !kordo.tensor_desc<16x16xf16>,
                       %ta: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>,
                       %i: index, %j: index) {
  // No property is printed: two blanks before the colon.
  // CHECK: kordo.load_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.load_nd"(%{{.*}}) <{const_offsets = array<i64: 0, 0>}> : (!kordo.tensor_desc<8x16xf16>) -> vector<8x16xf16>
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // CHECK: kordo.load_nd %{{.*}}[%{{.*}}, 4]  : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.load_nd"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: -9223372036854775808, 4>}>
  %1 = kordo.load_nd %td[%i, 4] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // CHECK: kordo.load_nd %{{.*}}[%{{.*}}, %{{.*}}] <{transpose = array<i64: 1, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<8x16xf32>{{$}}
  %2 = kordo.load_nd %tt[%i, %j] <{transpose = array<i64: 1, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<8x16xf32>
  // Hints and flags print back in the property dictionary, sorted by name.
  // CHECK: kordo.load_nd %{{.*}}[%{{.*}}, 16] <{l1_hint = #kordo.cache_hint<cached>, packed}> : !kordo.tensor_desc<16x16xf16> -> vector<8x16x2xf16>{{$}}
  %3 = kordo.load_nd %tp[%i, 16] <{packed, l1_hint = #kordo.cache_hint<cached>}> : !kordo.tensor_desc<16x16xf16> -> vector<8x16x2xf16>
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{l2_hint = #kordo.cache_hint<read_invalidate>, l3_hint = #kordo.cache_hint<streaming>}> : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<16x16xf16>{{$}}
  %4 = kordo.load_nd %ta[0, 0] <{l2_hint = #kordo.cache_hint<read_invalidate>, l3_hint = #kordo.cache_hint<streaming>}> : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<16x16xf16>
  // CHECK: kordo.load_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<2x8x16xf16>{{$}}
  %5 = kordo.load_nd %ta[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<2x8x16xf16>
  // Transposition applies before packing.
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{packed, transpose = array<i64: 1, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<4x16x2xf32>{{$}}
  %6 = kordo.load_nd %tt[0, 0] <{packed, transpose = array<i64: 1, 0>}> : !kordo.tensor_desc<16x8xf32> -> vector<4x16x2xf32>
  // A layout, and a discardable attribute after the properties.
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 1 : i32} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %7 = kordo.load_nd %td[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 1 : i32} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  return
}

// CHECK-LABEL: func.func @lenient_properties
func.func @lenient_properties(%td: !kordo.tensor_desc<8x16xf16>) {
  // Keys that name no property are dropped.
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<uncached>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %0 = kordo.load_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<uncached>, bogus = 1}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // CHECK: kordo.load_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %1 = kordo.load_nd %td[0, 0] <{bogus}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // The offsets list wins over a `const_offsets` entry.
  // CHECK: kordo.load_nd %{{.*}}[1, 2]  : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %2 = kordo.load_nd %td[1, 2] <{const_offsets = array<i64: 5, 5>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // An inherent attribute in the attribute dictionary becomes the property.
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<streaming>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %3 = kordo.load_nd %td[0, 0] {l1_hint = #kordo.cache_hint<streaming>} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // Named in both dictionaries, the property dictionary's value is kept, in
  // the custom form as in the generic one.
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<cached>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %4 = kordo.load_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<cached>}> {l1_hint = #kordo.cache_hint<uncached>} : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  // CHECK: kordo.load_nd %{{.*}}[0, 0] <{l1_hint = #kordo.cache_hint<cached>}> : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>{{$}}
  %5 = "kordo.load_nd"(%td) <{const_offsets = array<i64: 0, 0>, l1_hint = #kordo.cache_hint<cached>}> {l1_hint = #kordo.cache_hint<uncached>} : (!kordo.tensor_desc<8x16xf16>) -> vector<8x16xf16>
  return
}

// Per-lane forms end verification early.
// CHECK-LABEL: func.func @per_lane
func.func @per_lane(%td: !kordo.tensor_desc<8x16xf16>,
                    %ta: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>>) {
  // CHECK: kordo.load_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16> -> vector<8xf16>{{$}}
  %0 = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8xf16>
  // The number of offsets is not checked in this form.
  // CHECK: kordo.load_nd %{{.*}}[0]  : !kordo.tensor_desc<8x16xf16> -> vector<8xf16>{{$}}
  %1 = kordo.load_nd %td[0] : !kordo.tensor_desc<8x16xf16> -> vector<8xf16>
  // Both blocks count: 256 elements.
  // CHECK: kordo.load_nd %{{.*}}[0, 0]  : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<16xf16>{{$}}
  %2 = kordo.load_nd %ta[0, 0] : !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>> -> vector<16xf16>
  return
}
