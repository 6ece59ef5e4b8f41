// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @levels
func.func @levels(%v: vector<32x64xf32>, %h: vector<16x16xf16>) {
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}> : vector<32x64xf32>{{$}}
  // GENERIC: "kordo.convert_layout"(%{{.*}}) <{input_layout = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}> : (vector<32x64xf32>) -> vector<32x64xf32>
  %0 = kordo.convert_layout %v <{input_layout = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16]>, target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}> : vector<32x64xf32>
  // Subgroup and lane layouts are of one level; the keys may come in any
  // order and print sorted.
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<inst_data = [8, 16]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : vector<16x16xf16>{{$}}
  %1 = kordo.convert_layout %h <{target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, input_layout = #kordo.layout<inst_data = [8, 16]>}> : vector<16x16xf16>
  // Discardable attributes follow the properties.
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<lane_layout = [16, 1], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 2 : i64} : vector<16x16xf16>{{$}}
  // GENERIC: "kordo.convert_layout"(%{{.*}}) <{input_layout = #kordo.layout<lane_layout = [16, 1], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 2 : i64}
  %2 = kordo.convert_layout %h <{input_layout = #kordo.layout<lane_layout = [16, 1], lane_data = [1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 2} : vector<16x16xf16>
  // A slice stands for the layout it slices.
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.slice<#kordo.layout<sg_layout = [2, 4, 1], sg_data = [16, 16, 1]>, dims = [2]>, target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}> : vector<32x64xf32>{{$}}
  %3 = kordo.convert_layout %v <{input_layout = #kordo.slice<#kordo.layout<sg_layout = [2, 4, 1], sg_data = [16, 16, 1]>, dims = [2]>, target_layout = #kordo.layout<sg_layout = [4, 2], sg_data = [8, 32]>}> : vector<32x64xf32>
  return
}

// Values of other kinds.
// CHECK-LABEL: func.func @values
func.func @values(%s: f32, %i: vector<16xindex>, %sv: vector<[16]xi8>, %w: vector<1x1x1x1x1x1x1x16xui8>) {
  // A scalar has no shape to distribute: only the levels are compared.
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<lane_layout = [4, 4], lane_data = [3, 3]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [5]>}> : f32{{$}}
  // GENERIC: "kordo.convert_layout"(%{{.*}}) <{{.*}}}> : (f32) -> f32
  %0 = kordo.convert_layout %s <{input_layout = #kordo.layout<lane_layout = [4, 4], lane_data = [3, 3]>, target_layout = #kordo.layout<lane_layout = [16], lane_data = [5]>}> : f32
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [8], lane_data = [2]>}> : vector<16xindex>{{$}}
  %1 = kordo.convert_layout %i <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [8], lane_data = [2]>}> : vector<16xindex>
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [4], lane_data = [4]>}> : vector<[16]xi8>{{$}}
  %2 = kordo.convert_layout %sv <{input_layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, target_layout = #kordo.layout<lane_layout = [4], lane_data = [4]>}> : vector<[16]xi8>
  // CHECK: kordo.convert_layout %{{.*}} <{input_layout = #kordo.layout<lane_layout = [1, 1, 1, 1, 1, 1, 1, 16], lane_data = [1, 1, 1, 1, 1, 1, 1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 1, 1, 1, 1, 1, 1, 8], lane_data = [1, 1, 1, 1, 1, 1, 1, 2]>}> : vector<1x1x1x1x1x1x1x16xui8>{{$}}
  %3 = kordo.convert_layout %w <{input_layout = #kordo.layout<lane_layout = [1, 1, 1, 1, 1, 1, 1, 16], lane_data = [1, 1, 1, 1, 1, 1, 1, 1]>, target_layout = #kordo.layout<lane_layout = [1, 1, 1, 1, 1, 1, 1, 8], lane_data = [1, 1, 1, 1, 1, 1, 1, 2]>}> : vector<1x1x1x1x1x1x1x16xui8>
  return
}
