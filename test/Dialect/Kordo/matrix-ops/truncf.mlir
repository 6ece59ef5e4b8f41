// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @widths
func.func @widths(%v: vector<8x16xf32>, %t: vector<4xtf32>, %h: vector<4xf16>, %e: vector<4xf8E5M2>,
                  %d: vector<1x2x1x2x1x4xf64>) {
  // One blank between the operand and the colon.
  // CHECK: kordo.truncf %{{.*}} : vector<8x16xf32> -> vector<8x16xf16>{{$}}
  // GENERIC: "kordo.truncf"(%{{.*}}) : (vector<8x16xf32>) -> vector<8x16xf16>
  %0 = kordo.truncf %v : vector<8x16xf32> -> vector<8x16xf16>
  // Only the widths are compared, whatever the kinds of the formats.
  // CHECK: kordo.truncf %{{.*}} : vector<4xtf32> -> vector<4xf16>{{$}}
  %1 = kordo.truncf %t : vector<4xtf32> -> vector<4xf16>
  // CHECK: kordo.truncf %{{.*}} : vector<8x16xf32> -> vector<8x16xtf32>{{$}}
  %2 = kordo.truncf %v : vector<8x16xf32> -> vector<8x16xtf32>
  // CHECK: kordo.truncf %{{.*}} : vector<4xf16> -> vector<4xf8E8M0FNU>{{$}}
  %3 = kordo.truncf %h : vector<4xf16> -> vector<4xf8E8M0FNU>
  // CHECK: kordo.truncf %{{.*}} : vector<4xf8E5M2> -> vector<4xf4E2M1FN>{{$}}
  %4 = kordo.truncf %e : vector<4xf8E5M2> -> vector<4xf4E2M1FN>
  // No bound on the rank.
  // CHECK: kordo.truncf %{{.*}} : vector<1x2x1x2x1x4xf64> -> vector<1x2x1x2x1x4xbf16>{{$}}
  %5 = kordo.truncf %d : vector<1x2x1x2x1x4xf64> -> vector<1x2x1x2x1x4xbf16>
  // Every attribute is discardable.
  // CHECK: kordo.truncf %{{.*}} {rounding = 1 : i32} : vector<8x16xf32> -> vector<8x16xf8E4M3FN>{{$}}
  // GENERIC: "kordo.truncf"(%{{.*}}) {rounding = 1 : i32} : (vector<8x16xf32>) -> vector<8x16xf8E4M3FN>
  %6 = kordo.truncf %v {rounding = 1 : i32} : vector<8x16xf32> -> vector<8x16xf8E4M3FN>
  return
}
