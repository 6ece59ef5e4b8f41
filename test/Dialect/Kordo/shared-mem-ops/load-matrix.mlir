// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @offsets
func.func @offsets(%md: !kordo.mem_desc<32x32xf16>, %i: index, %j: index) {
  // No property and no attribute: one blank before the colon.
  // CHECK: kordo.load_matrix %{{.*}}[0, %{{.*}}] : !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.load_matrix"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: 0, -9223372036854775808>}> : (!kordo.mem_desc<32x32xf16>, index) -> vector<8x16xf16>
  %0 = kordo.load_matrix %md[0, %i] : !kordo.mem_desc<32x32xf16>, index -> vector<8x16xf16>
  // CHECK: kordo.load_matrix %{{.*}}[%{{.*}}, %{{.*}}] : !kordo.mem_desc<32x32xf16>, index, index -> vector<8x16xf16>{{$}}
  %1 = kordo.load_matrix %md[%i, %j] : !kordo.mem_desc<32x32xf16>, index, index -> vector<8x16xf16>
  // The number of offsets is not compared with the rank.
  // CHECK: kordo.load_matrix %{{.*}}[] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.load_matrix"(%{{.*}}) <{const_offsets = array<i64>}> : (!kordo.mem_desc<32x32xf16>) -> vector<8x16xf16>
  %2 = kordo.load_matrix %md[] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  // CHECK: kordo.load_matrix %{{.*}}[1, -2, 3] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>{{$}}
  %3 = kordo.load_matrix %md[1, -2, 3] : !kordo.mem_desc<32x32xf16> -> vector<8x16xf16>
  return
}

// CHECK-LABEL: func.func @values
func.func @values(%md: !kordo.mem_desc<32x32xf16>) {
  // A single element, and a 1-D block that is not compared with the 2-D shape.
  // CHECK: kordo.load_matrix %{{.*}}[4, 4] : !kordo.mem_desc<32x32xf16> -> f16{{$}}
  %0 = kordo.load_matrix %md[4, 4] : !kordo.mem_desc<32x32xf16> -> f16
  // CHECK: kordo.load_matrix %{{.*}}[0, 0] : !kordo.mem_desc<32x32xf16> -> vector<512xf16>{{$}}
  %1 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<32x32xf16> -> vector<512xf16>
  // A scalar is not checked against the layout.
  // CHECK: kordo.load_matrix %{{.*}}[4, 4] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}>: !kordo.mem_desc<32x32xf16> -> f16{{$}}
  %2 = kordo.load_matrix %md[4, 4] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : !kordo.mem_desc<32x32xf16> -> f16
  return
}

// CHECK-LABEL: func.func @properties
func.func @properties(%md: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>,
                      %mb: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>>, %i: index) {
  // A property: no blank between the dictionary and the colon.
  // CHECK: kordo.load_matrix %{{.*}}[0, %{{.*}}] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, subgroup_block_io}>: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>, index -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.load_matrix"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: 0, -9223372036854775808>, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, subgroup_block_io}>
  %0 = kordo.load_matrix %md[0, %i] <{subgroup_block_io, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>, index -> vector<8x16xf16>
  // The flag without a layout needs only a block shape.
  // CHECK: kordo.load_matrix %{{.*}}[8, 16] <{subgroup_block_io}>: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>{{$}}
  %1 = kordo.load_matrix %mb[8, 16] <{subgroup_block_io}> : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>
  // The last lane data entry may be more than 1.
  // CHECK: kordo.load_matrix %{{.*}}[0, 0] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>, subgroup_block_io}>: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>> -> vector<8x32xf16>{{$}}
  %2 = kordo.load_matrix %md[0, 0] <{subgroup_block_io, layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>}> : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>> -> vector<8x32xf16>
  // A discardable attribute: two blanks before it, none before the colon.
  // CHECK: kordo.load_matrix %{{.*}}[0, 0]  {t.a = 1 : i32}: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>{{$}}
  %3 = kordo.load_matrix %mb[0, 0] {t.a = 1 : i32} : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>
  // CHECK: kordo.load_matrix %{{.*}}[0, 0] <{subgroup_block_io}> {t.a = 1 : i32}: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>{{$}}
  %4 = kordo.load_matrix %mb[0, 0] <{subgroup_block_io}> {t.a = 1 : i32} : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>
  // An inherent attribute in the attribute dictionary becomes the property.
  // CHECK: kordo.load_matrix %{{.*}}[0, 0] <{subgroup_block_io}>: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>{{$}}
  %5 = kordo.load_matrix %mb[0, 0] {subgroup_block_io} : !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [8, 16]>> -> vector<8x16xf16>
  return
}
