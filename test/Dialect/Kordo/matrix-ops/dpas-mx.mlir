// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @forms
func.func @forms(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %c: vector<8x16xf32>,
                 %sa: vector<8x1xf8E8M0FNU>, %sb: vector<1x16xf8E8M0FNU>) {
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas_mx"(%{{.*}}, %{{.*}}) <{operandSegmentSizes = array<i32: 1, 1, 0, 0, 0>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  %0 = kordo.dpas_mx %a, %b : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas_mx"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{operandSegmentSizes = array<i32: 1, 1, 1, 1, 1>}>
  %1 = kordo.dpas_mx %a, %b, %c scale_a = %sa scale_b = %sb : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>
  // Without the accumulator there is no comma before the scale.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_b = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas_mx"(%{{.*}}, %{{.*}}, %{{.*}}) <{operandSegmentSizes = array<i32: 1, 1, 0, 0, 1>}>
  %2 = kordo.dpas_mx %a, %b scale_b = %sb : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}}, %{{.*}} scale_a = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<8x1xf8E8M0FNU>) -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas_mx"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{operandSegmentSizes = array<i32: 1, 1, 1, 1, 0>}>
  %3 = kordo.dpas_mx %a, %b, %c scale_a = %sa : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x16xf32>, vector<8x1xf8E8M0FNU>) -> vector<8x16xf32>
  // Layouts print in the attribute dictionary, sorted by name; the counts
  // are left out.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} {layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>, layout_a_scale = #kordo.layout<lane_layout = [8, 1], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_b_scale = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, t.a} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>{{$}}
  // GENERIC: "kordo.dpas_mx"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>, layout_a_scale = #kordo.layout<lane_layout = [8, 1], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_b_scale = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, operandSegmentSizes = array<i32: 1, 1, 0, 1, 1>}> {t.a}
  %4 = kordo.dpas_mx %a, %b scale_a = %sa scale_b = %sb {t.a, layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_b_scale = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>, layout_a_scale = #kordo.layout<lane_layout = [8, 1], lane_data = [1, 1]>, layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 2]>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, vector<8x1xf8E8M0FNU>, vector<1x16xf8E8M0FNU>) -> vector<8x16xf32>
  return
}

// A comma after B without an operand, and a scale keyword without one, leave
// the operand absent.
// CHECK-LABEL: func.func @lenient_text
func.func @lenient_text(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>) {
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>{{$}}
  %0 = kordo.dpas_mx %a, %b, : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>{{$}}
  %1 = kordo.dpas_mx %a, %b, scale_a = scale_b = {} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>) -> vector<8x16xf32>
  return
}

// The counts of the generic form, under either name; the current name wins.
// CHECK-LABEL: func.func @segment_names
func.func @segment_names(%a: vector<8x32xf8E4M3FN>, %b: vector<32x16xf8E4M3FN>, %s: f8E8M0FNU) {
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_b = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>{{$}}
  %0 = "kordo.dpas_mx"(%a, %b, %s) <{operand_segment_sizes = array<i32: 1, 1, 0, 0, 1>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>{{$}}
  %1 = "kordo.dpas_mx"(%a, %b, %s) <{operandSegmentSizes = array<i32: 1, 1, 0, 1, 0>, operand_segment_sizes = array<i32: 1, 1, 0, 0, 1>}> : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>
  // Counts in the attribute dictionary of the custom form replace those the
  // parser derived when they are five; other arrays are dropped.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>{{$}}
  %2 = kordo.dpas_mx %a, %b, %s {operandSegmentSizes = array<i32: 1, 1, 0, 1, 0>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_b = %{{.*}} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>{{$}}
  %3 = kordo.dpas_mx %a, %b scale_b = %s {operandSegmentSizes = array<i32: 1, 1, 1>} : (vector<8x32xf8E4M3FN>, vector<32x16xf8E4M3FN>, f8E8M0FNU) -> vector<8x16xf32>
  return
}

// Scales that take part in no dimension check.
// CHECK-LABEL: func.func @unchecked_scales
func.func @unchecked_scales(%a: vector<16x32xf4E2M1FN>, %b: vector<32x16xf8E5M2>, %s: f8E8M0FNU,
                            %v: vector<2xf8E8M0FNU>, %w: vector<[4]xf8E8M0FNU>) {
  // A and B may hold different element types; a scalar scale's layout is
  // not examined.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} {layout_a_scale = #kordo.layout<lane_layout = [3, 5], lane_data = [1, 1]>} : (vector<16x32xf4E2M1FN>, vector<32x16xf8E5M2>, f8E8M0FNU, f8E8M0FNU) -> vector<16x16xf32>{{$}}
  %0 = kordo.dpas_mx %a, %b scale_a = %s scale_b = %s {layout_a_scale = #kordo.layout<lane_layout = [3, 5], lane_data = [1, 1]>} : (vector<16x32xf4E2M1FN>, vector<32x16xf8E5M2>, f8E8M0FNU, f8E8M0FNU) -> vector<16x16xf32>
  // A 1-D vector scale, scalable or not, is accepted without scale checks.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} {layout_b_scale = #kordo.layout<lane_layout = [16], lane_data = [1]>} : (vector<16x32xf4E2M1FN>, vector<32x16xf8E5M2>, vector<2xf8E8M0FNU>, vector<[4]xf8E8M0FNU>) -> vector<16x16xf32>{{$}}
  %1 = kordo.dpas_mx %a, %b scale_a = %v scale_b = %w {layout_b_scale = #kordo.layout<lane_layout = [16], lane_data = [1]>} : (vector<16x32xf4E2M1FN>, vector<32x16xf8E5M2>, vector<2xf8E8M0FNU>, vector<[4]xf8E8M0FNU>) -> vector<16x16xf32>
  return
}

// Scales of rank 2 or more against A and B.
// CHECK-LABEL: func.func @block_scales
func.func @block_scales(%a: vector<8x64xf8E4M3FN>, %pb: vector<32x16x2xf8E4M3FN>,
                        %sa: vector<8x2xf8E8M0FNU>, %psb: vector<4x2x2xf8E8M0FNU>,
                        %la: vector<32xf8E4M3FN>, %lb: vector<32xf8E4M3FN>, %lc: vector<8xf32>,
                        %lsa: vector<4x1xf8E8M0FNU>, %lsb: vector<1x32xf8E8M0FNU>) {
  // A packed B: the last dimension of its scale is compared with B's last.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} : (vector<8x64xf8E4M3FN>, vector<32x16x2xf8E4M3FN>, vector<8x2xf8E8M0FNU>, vector<4x2x2xf8E8M0FNU>) -> vector<8x16xf32>{{$}}
  %0 = kordo.dpas_mx %a, %pb scale_a = %sa scale_b = %psb : (vector<8x64xf8E4M3FN>, vector<32x16x2xf8E4M3FN>, vector<8x2xf8E8M0FNU>, vector<4x2x2xf8E8M0FNU>) -> vector<8x16xf32>
  // Per-lane code has no M dimension of A to compare the scale of A with.
  // CHECK: kordo.dpas_mx %{{.*}}, %{{.*}}, %{{.*}} scale_a = %{{.*}} scale_b = %{{.*}} : (vector<32xf8E4M3FN>, vector<32xf8E4M3FN>, vector<8xf32>, vector<4x1xf8E8M0FNU>, vector<1x32xf8E8M0FNU>) -> vector<8xf32>{{$}}
  %1 = kordo.dpas_mx %la, %lb, %lc scale_a = %lsa scale_b = %lsb : (vector<32xf8E4M3FN>, vector<32xf8E4M3FN>, vector<8xf32>, vector<4x1xf8E8M0FNU>, vector<1x32xf8E8M0FNU>) -> vector<8xf32>
  return
}
