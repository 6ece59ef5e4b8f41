// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @memref_source
func.func @memref_source(%m: memref<24x32xf32>) {
  // CHECK: kordo.create_nd_tdesc %{{.*}} : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>{{$}}
  // GENERIC: "kordo.create_nd_tdesc"(%{{.*}}) <{operandSegmentSizes = array<i32: 1, 0, 0>}> : (memref<24x32xf32>) -> !kordo.tensor_desc<8x16xf32>
  %0 = kordo.create_nd_tdesc %m : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>
  // A 1-D descriptor over a 2-D memref.
  // CHECK: kordo.create_nd_tdesc %{{.*}} : memref<24x32xf32> -> !kordo.tensor_desc<16xf32>{{$}}
  %1 = kordo.create_nd_tdesc %m : memref<24x32xf32> -> !kordo.tensor_desc<16xf32>
  // Lists over a memref replace its shape and strides.
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [24, 16], strides : [32, 1] : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>{{$}}
  %2 = kordo.create_nd_tdesc %m, shape : [24, 16], strides : [32, 1] : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>
  return
}

// CHECK-LABEL: func.func @address_source
func.func @address_source(%a: ui64, %b: i32, %h: index, %w: index, %s: index) {
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [%{{.*}}, 32], strides : [32, 1] : ui64 -> !kordo.tensor_desc<8x16xf32>{{$}}
  // GENERIC: "kordo.create_nd_tdesc"(%{{.*}}, %{{.*}}) <{const_shape = array<i64: -9223372036854775808, 32>, const_strides = array<i64: 32, 1>, operandSegmentSizes = array<i32: 1, 1, 0>}>
  %0 = kordo.create_nd_tdesc %a, shape : [%h, 32], strides : [32, 1] : ui64 -> !kordo.tensor_desc<8x16xf32>
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [%{{.*}}, %{{.*}}], strides : [%{{.*}}, 1] {t.a} : i32 -> !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<boundary_check = false>>{{$}}
  // GENERIC: operandSegmentSizes = array<i32: 1, 2, 1>
  %1 = kordo.create_nd_tdesc %b, shape : [%h, %w], strides : [%s, 1] {t.a} : i32 -> !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<boundary_check = false>>
  // Memory spaces agree: slm memref, slm descriptor.
  // CHECK: kordo.create_nd_tdesc %{{.*}} : memref<64xf16, 3> -> !kordo.tensor_desc<16xf16, #kordo.block_tdesc_attr<memory_space = slm>>{{$}}
  %m = memref.alloc() : memref<64xf16, 3>
  %2 = kordo.create_nd_tdesc %m : memref<64xf16, 3> -> !kordo.tensor_desc<16xf16, #kordo.block_tdesc_attr<memory_space = slm>>
  return
}

// The counts also arrive under their older name.
// CHECK-LABEL: func.func @old_segment_name
func.func @old_segment_name(%a: ui64, %h: index) {
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [%{{.*}}], strides : [1] : ui64 -> !kordo.tensor_desc<16xf32>{{$}}
  %0 = "kordo.create_nd_tdesc"(%a, %h) <{const_shape = array<i64: -9223372036854775808>, const_strides = array<i64: 1>, operand_segment_sizes = array<i32: 1, 1, 0>}> : (ui64, index) -> !kordo.tensor_desc<16xf32>
  return
}

// Operands for a memref's dynamic sizes, given without the lists, print in
// the lists that the memref implies.
// CHECK-LABEL: func.func @memref_operands_without_lists
func.func @memref_operands_without_lists(%m: memref<?x32xf32>, %n: memref<8x32xf32, strided<[?, 1]>>, %h: index) {
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [%{{.*}}, 32], strides : [32, 1] : memref<?x32xf32> -> !kordo.tensor_desc<8x16xf32>{{$}}
  %0 = "kordo.create_nd_tdesc"(%m, %h) <{operandSegmentSizes = array<i32: 1, 1, 0>}> : (memref<?x32xf32>, index) -> !kordo.tensor_desc<8x16xf32>
  // CHECK: kordo.create_nd_tdesc %{{.*}}, shape : [8, 32], strides : [%{{.*}}, 1] : memref<8x32xf32, strided<[?, 1]>> -> !kordo.tensor_desc<8x16xf32>{{$}}
  %1 = "kordo.create_nd_tdesc"(%n, %h) <{operandSegmentSizes = array<i32: 1, 0, 1>}> : (memref<8x32xf32, strided<[?, 1]>>, index) -> !kordo.tensor_desc<8x16xf32>
  return
}
