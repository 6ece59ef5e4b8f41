// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @atomic_forms
func.func @atomic_forms(%td: !kordo.tensor_desc<16xf32>, %ti: !kordo.tensor_desc<8x16xi32>,
                        %m: vector<16xi1>, %m8: vector<8xi1>, %m2: vector<2x2x2xi1>,
                        %v: vector<16xf32>, %w: vector<8x16xi32>) {
  // CHECK: %{{.*}} = kordo.atomic_rmw addf %{{.*}}, %{{.*}}, %{{.*}} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>{{$}}
  // GENERIC: "kordo.atomic_rmw"(%{{.*}}, %{{.*}}, %{{.*}}) <{kind = 0 : i64}> : (!kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32>) -> vector<16xf32>
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  // The kind as a string reads as the keyword.
  // CHECK: kordo.atomic_rmw maxs %{{.*}}, %{{.*}}, %{{.*}} : !kordo.tensor_desc<8x16xi32>, vector<16xi1>, vector<8x16xi32> -> vector<8x16xi32>{{$}}
  // GENERIC: <{kind = 6 : i64}>
  %1 = kordo.atomic_rmw "maxs" %ti, %m, %w : !kordo.tensor_desc<8x16xi32>, vector<16xi1>, vector<8x16xi32> -> vector<8x16xi32>
  // The mask's shape is not compared with anything.
  // CHECK: kordo.atomic_rmw minimumf %{{.*}}, %{{.*}}, %{{.*}} : !kordo.tensor_desc<16xf32>, vector<8xi1>, vector<16xf32> -> vector<16xf32>{{$}}
  %2 = kordo.atomic_rmw minimumf %td, %m8, %v : !kordo.tensor_desc<16xf32>, vector<8xi1>, vector<16xf32> -> vector<16xf32>
  // CHECK: kordo.atomic_rmw xori %{{.*}}, %{{.*}}, %{{.*}} : !kordo.tensor_desc<8x16xi32>, vector<2x2x2xi1>, vector<8x16xi32> -> vector<8x16xi32>{{$}}
  %3 = kordo.atomic_rmw xori %ti, %m2, %w : !kordo.tensor_desc<8x16xi32>, vector<2x2x2xi1>, vector<8x16xi32> -> vector<8x16xi32>
  // The layout is printed in the attribute dictionary, beside discardable
  // attributes, sorted by name.
  // CHECK: kordo.atomic_rmw assign %{{.*}}, %{{.*}}, %{{.*}} {layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, t.d = 2 : i64} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>{{$}}
  // GENERIC: <{kind = 3 : i64, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> {t.d = 2 : i64}
  %4 = kordo.atomic_rmw assign %td, %m, %v {t.d = 2, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  // The kind given in the attribute dictionary is the property.
  // CHECK: kordo.atomic_rmw mulf %{{.*}}, %{{.*}}, %{{.*}} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>{{$}}
  %5 = kordo.atomic_rmw "" %td, %m, %v {kind = 12 : i64} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  // Discardable attributes on both sides of the layout's name.
  // CHECK: kordo.atomic_rmw addf %{{.*}}, %{{.*}}, %{{.*}} {a.a = 0 : i64, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, z.z} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>{{$}}
  %6 = kordo.atomic_rmw addf %td, %m, %v {z.z, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, a.a = 0} : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  return
}

// Every kind keyword reads back as itself.
// CHECK-LABEL: func.func @kinds
func.func @kinds(%td: !kordo.tensor_desc<16xi32>, %m: vector<16xi1>, %v: vector<16xi32>) {
  // CHECK: kordo.atomic_rmw addf
  // CHECK: kordo.atomic_rmw addi
  // CHECK: kordo.atomic_rmw andi
  // CHECK: kordo.atomic_rmw assign
  // CHECK: kordo.atomic_rmw maximumf
  // CHECK: kordo.atomic_rmw maxnumf
  // CHECK: kordo.atomic_rmw maxs
  // CHECK: kordo.atomic_rmw maxu
  // CHECK: kordo.atomic_rmw minimumf
  // CHECK: kordo.atomic_rmw minnumf
  // CHECK: kordo.atomic_rmw mins
  // CHECK: kordo.atomic_rmw minu
  // CHECK: kordo.atomic_rmw mulf
  // CHECK: kordo.atomic_rmw muli
  // CHECK: kordo.atomic_rmw ori
  // CHECK: kordo.atomic_rmw xori
  %0 = kordo.atomic_rmw addf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %1 = kordo.atomic_rmw addi %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %2 = kordo.atomic_rmw andi %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %3 = kordo.atomic_rmw assign %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %4 = kordo.atomic_rmw maximumf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %5 = kordo.atomic_rmw maxnumf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %6 = kordo.atomic_rmw maxs %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %7 = kordo.atomic_rmw maxu %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %8 = kordo.atomic_rmw minimumf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %9 = kordo.atomic_rmw minnumf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %10 = kordo.atomic_rmw mins %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %11 = kordo.atomic_rmw minu %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %12 = kordo.atomic_rmw mulf %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %13 = kordo.atomic_rmw muli %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %14 = kordo.atomic_rmw ori %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  %15 = kordo.atomic_rmw xori %td, %m, %v : !kordo.tensor_desc<16xi32>, vector<16xi1>, vector<16xi32> -> vector<16xi32>
  return
}
