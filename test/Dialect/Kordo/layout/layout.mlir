// RUN: %roundtrip %s

// CHECK-LABEL: func.func @layouts
// CHECK-SAME: t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, 16], lane_data = [1, 1], order = [1, 0]>
// CHECK-SAME: t.b = #kordo.layout<inst_data = [8, 16]>
// CHECK-SAME: t.c = #kordo.layout<>
// Entries may come in any order; they print in declaration order.
// CHECK-SAME: t.d = #kordo.layout<lane_layout = [2, 8], lane_data = [1, 1], order = [0, 1]>
// Without sg_layout, inst_data and lane_layout nothing else is examined.
// CHECK-SAME: t.e = #kordo.layout<sg_data = [8]>
// CHECK-SAME: t.f = #kordo.layout<lane_data = [1, 2]>
// CHECK-SAME: t.g = #kordo.layout<order = [0, 1]>
// Values are never examined, and order need not be a permutation.
// CHECK-SAME: t.h = #kordo.layout<sg_layout = [0, -1], sg_data = [0, 0]>
// CHECK-SAME: t.i = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [5, 5]>
// Present but empty is kept.
// CHECK-SAME: t.j = #kordo.layout<sg_layout = [], sg_data = []>
// CHECK-SAME: t.k = #kordo.layout<sg_layout = [2, 2], sg_data = [32, 32], inst_data = [8, 16], lane_layout = [1, 16], lane_data = [1, 1]>
func.func @layouts() attributes {
    t.a = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, 16], lane_data = [1, 1], order = [1, 0]>,
    t.b = #kordo.layout<inst_data = [8, 16]>,
    t.c = #kordo.layout<>,
    t.d = #kordo.layout<order = [0, 1], lane_data = [1, 1], lane_layout = [2, 8]>,
    t.e = #kordo.layout<sg_data = [8]>,
    t.f = #kordo.layout<lane_data = [1, 2]>,
    t.g = #kordo.layout<order = [0, 1]>,
    t.h = #kordo.layout<sg_layout = [0, -1], sg_data = [0, 0]>,
    t.i = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1], order = [5, 5]>,
    t.j = #kordo.layout<sg_layout = [], sg_data = []>,
    t.k = #kordo.layout<sg_layout = [2, 2], sg_data = [32, 32], inst_data = [8, 16], lane_layout = [1, 16], lane_data = [1, 1]>} {
  return
}

// CHECK-LABEL: func.func @slices
// CHECK-SAME: t.a = #kordo.slice<#kordo.layout<sg_layout = [8, 4], sg_data = [32, 64]>, dims = [1]>
// CHECK-SAME: t.b = #kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data = [1, 2, 4]>, dims = [1]>, dims = [0]>
// CHECK-SAME: t.c = #kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, dims = []>
// dims are not checked against the parent's rank.
// CHECK-SAME: t.d = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [5, 0]>
func.func @slices() attributes {
    t.a = #kordo.slice<#kordo.layout<sg_layout = [8, 4], sg_data = [32, 64]>, dims = [1]>,
    t.b = #kordo.slice<#kordo.slice<#kordo.layout<sg_layout = [2, 4, 8], sg_data = [1, 2, 4]>, dims = [1]>, dims = [0]>,
    t.c = #kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, dims = []>,
    t.d = #kordo.slice<#kordo.layout<inst_data = [8, 16]>, dims = [5, 0]>} {
  return
}

// Aliases stand for the parent, the dims and the arrays.
#lay = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>
#arr = array<i64: 0>
#arr32 = array<i32: 8, 16>
// CHECK-LABEL: func.func @aliases
// CHECK-SAME: t.a = #kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, dims = [0]>
// CHECK-SAME: t.b = #kordo.layout<inst_data = [8, 16]>
func.func @aliases() attributes {t.a = #kordo.slice<#lay, dims = #arr>,
                                 t.b = #kordo.layout<inst_data = #arr32>} {
  return
}

// CHECK-LABEL: func.func @ranges
// CHECK-SAME: t.a = #kordo.range<[0 : i64, 16 : i64]>
// CHECK-SAME: t.b = #kordo.range<[0 : i32, 16 : i32]>
// CHECK-SAME: t.c = #kordo.range<[-8 : i64, -2 : i64]>
// Bounds compare with the signedness and width of their type.
// CHECK-SAME: t.d = #kordo.range<[1 : ui8, 200 : ui8]>
// CHECK-SAME: t.e = #kordo.range<[-5 : si16, 3 : si16]>
// CHECK-SAME: t.f = #kordo.range<[18446744073709551615 : i128, 18446744073709551616 : i128]>
// CHECK-SAME: t.g = #kordo.range<[0 : index, 4 : i8]>
func.func @ranges() attributes {
    t.a = #kordo.range<[0, 16]>,
    t.b = #kordo.range<[0 : i32, 16 : i32]>,
    t.c = #kordo.range<[-8, -2]>,
    t.d = #kordo.range<[1 : ui8, 200 : ui8]>,
    t.e = #kordo.range<[-5 : si16, 3 : si16]>,
    t.f = #kordo.range<[18446744073709551615 : i128, 18446744073709551616 : i128]>,
    t.g = #kordo.range<[0 : index, 4 : i8]>} {
  return
}
