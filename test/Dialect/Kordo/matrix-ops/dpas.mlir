// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @forms
func.func @forms(%a: vector<8x16xf16>, %b: vector<16x16xf16>, %c: vector<8x16xf32>) {
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas"(%{{.*}}, %{{.*}}) : (vector<8x16xf16>, vector<16x16xf16>) -> vector<8x16xf32>
  %0 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  // CHECK: kordo.dpas %{{.*}}, %{{.*}}, %{{.*}} : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas"(%{{.*}}, %{{.*}}, %{{.*}}) : (vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32>) -> vector<8x16xf32>
  %1 = kordo.dpas %a, %b, %c : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>
  // The layouts are properties, printed in the attribute dictionary with the
  // discardable attributes, sorted by name.
  // CHECK: kordo.dpas %{{.*}}, %{{.*}}, %{{.*}} {layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, t.a = 1 : i32} : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas"(%{{.*}}, %{{.*}}, %{{.*}}) <{layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> {t.a = 1 : i32}
  %2 = kordo.dpas %a, %b, %c {t.a = 1 : i32, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>} : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>
  // The generic form takes the layouts from its property dictionary.
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} {layout_cd = #kordo.slice<#kordo.layout<sg_layout = [2, 4, 1], sg_data = [4, 4, 16]>, dims = [2]>} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>{{$}}
  %3 = "kordo.dpas"(%a, %b) <{layout_cd = #kordo.slice<#kordo.layout<sg_layout = [2, 4, 1], sg_data = [4, 4, 16]>, dims = [2]>}> : (vector<8x16xf16>, vector<16x16xf16>) -> vector<8x16xf32>
  return
}

// A comma after B without an accumulator, and an accumulator type without
// the accumulator, are read as the two-operand form.
// CHECK-LABEL: func.func @lenient_text
func.func @lenient_text(%a: vector<8x16xf16>, %b: vector<16x16xf16>) {
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>{{$}}
  %0 = kordo.dpas %a, %b, : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<8x16xf16>, vector<16x16xf16> -> vector<8x16xf32>{{$}}
  %1 = kordo.dpas %a, %b : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>
  return
}

// Shapes that are not compared: per-lane shares, a packed B; and batches.
// CHECK-LABEL: func.func @shapes
func.func @shapes(%la: vector<8xf16>, %lb: vector<16xf16>, %lc: vector<8xf32>,
                  %a: vector<8x16xi8>, %pb: vector<8x16x2xi8>,
                  %ba: vector<2x8x16xbf16>, %bb: vector<2x16x4xbf16>,
                  %d: vector<1x2x8x16xf32>, %e: vector<1x2x16x8xf32>) {
  // CHECK: kordo.dpas %{{.*}}, %{{.*}}, %{{.*}} : vector<8xf16>, vector<16xf16>, vector<8xf32> -> vector<8xf32>{{$}}
  %0 = kordo.dpas %la, %lb, %lc : vector<8xf16>, vector<16xf16>, vector<8xf32> -> vector<8xf32>
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<8x16xi8>, vector<8x16x2xi8> -> vector<8x16xi32>{{$}}
  %1 = kordo.dpas %a, %pb : vector<8x16xi8>, vector<8x16x2xi8> -> vector<8x16xi32>
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<2x8x16xbf16>, vector<2x16x4xbf16> -> vector<2x8x4xf32>{{$}}
  %2 = kordo.dpas %ba, %bb : vector<2x8x16xbf16>, vector<2x16x4xbf16> -> vector<2x8x4xf32>
  // CHECK: kordo.dpas %{{.*}}, %{{.*}} : vector<1x2x8x16xf32>, vector<1x2x16x8xf32> -> vector<1x2x8x8xf32>{{$}}
  %3 = kordo.dpas %d, %e : vector<1x2x8x16xf32>, vector<1x2x16x8xf32> -> vector<1x2x8x8xf32>
  return
}

// Workgroup layouts on A, B and the result.
// CHECK-LABEL: func.func @workgroup
func.func @workgroup(%a: vector<64x32xf16>, %b: vector<32x64xf16>, %c: vector<64x64xf32>) {
  // CHECK: kordo.dpas %{{.*}}, %{{.*}}, %{{.*}} {layout_a = #kordo.layout<sg_layout = [4, 2], sg_data = [16, 16], inst_data = [8, 16], lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, 16], lane_data = [1, 1]>, layout_cd = #kordo.layout<sg_layout = [4, 4], sg_data = [16, 16]>} : vector<64x32xf16>, vector<32x64xf16>, vector<64x64xf32> -> vector<64x64xf32>{{$}}
  %0 = kordo.dpas %a, %b, %c {layout_a = #kordo.layout<sg_layout = [4, 2], sg_data = [16, 16], inst_data = [8, 16], lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<sg_layout = [2, 4], sg_data = [16, 16], lane_layout = [1, 16], lane_data = [1, 1]>, layout_cd = #kordo.layout<sg_layout = [4, 4], sg_data = [16, 16]>} : vector<64x32xf16>, vector<32x64xf16>, vector<64x64xf32> -> vector<64x64xf32>
  return
}
