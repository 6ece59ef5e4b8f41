// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @offsets
func.func @offsets(%v: vector<8xf16>, %md: !kordo.mem_desc<16x16xf16>, %i: index, %j: index) {
  // No property and no attribute: one blank before the colon.
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[0, %{{.*}}, 4] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index{{$}}
  // GENERIC: "kordo.store_matrix"(%{{.*}}, %{{.*}}, %{{.*}}) <{const_offsets = array<i64: 0, -9223372036854775808, 4>}> : (vector<8xf16>, !kordo.mem_desc<16x16xf16>, index) -> ()
  kordo.store_matrix %v, %md[0, %i, 4] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[%{{.*}}, %{{.*}}] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index, index{{$}}
  kordo.store_matrix %v, %md[%i, %j] : vector<8xf16>, !kordo.mem_desc<16x16xf16>, index, index
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[] : vector<8xf16>, !kordo.mem_desc<16x16xf16>{{$}}
  // GENERIC: "kordo.store_matrix"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64>}> : (vector<8xf16>, !kordo.mem_desc<16x16xf16>) -> ()
  kordo.store_matrix %v, %md[] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  return
}

// CHECK-LABEL: func.func @values
func.func @values(%s: f16, %v: vector<16xf16>, %md: !kordo.mem_desc<32x32xf16>,
                  %mb: !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>,
                  %ml: !kordo.mem_desc<512xf16, #kordo.mem_layout<block = [16]>>) {
  // A scalar, with a layout that is not checked against it.
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[1, 2] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}>: f16, !kordo.mem_desc<32x32xf16>{{$}}
  kordo.store_matrix %s, %md[1, 2] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : f16, !kordo.mem_desc<32x32xf16>
  // A property: no blank between the dictionary and the colon.
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[8, 16] <{subgroup_block_io}>: vector<16xf16>, !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>{{$}}
  // GENERIC: "kordo.store_matrix"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: 8, 16>, subgroup_block_io}>
  kordo.store_matrix %v, %mb[8, 16] <{subgroup_block_io}> : vector<16xf16>, !kordo.mem_desc<32x32xf16, #kordo.mem_layout<block = [1, 16]>>
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[32] <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, subgroup_block_io}> {t.a}: vector<16xf16>, !kordo.mem_desc<512xf16, #kordo.mem_layout<block = [16]>>{{$}}
  kordo.store_matrix %v, %ml[32] <{subgroup_block_io, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> {t.a} : vector<16xf16>, !kordo.mem_desc<512xf16, #kordo.mem_layout<block = [16]>>
  // A discardable attribute: two blanks before it, none before the colon.
  // CHECK: kordo.store_matrix %{{.*}}, %{{.*}}[0, 0]  {t.a = 1 : i32}: vector<16xf16>, !kordo.mem_desc<32x32xf16>{{$}}
  // GENERIC: "kordo.store_matrix"(%{{.*}}, %{{.*}}) <{const_offsets = array<i64: 0, 0>}> {t.a = 1 : i32}
  kordo.store_matrix %v, %md[0, 0] {t.a = 1 : i32} : vector<16xf16>, !kordo.mem_desc<32x32xf16>
  return
}
