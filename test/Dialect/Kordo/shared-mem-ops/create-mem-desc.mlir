// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// Every way of naming shared local memory.
// CHECK-LABEL: func.func @memory_spaces
func.func @memory_spaces(%a: memref<16x32xf16, 3>, %b: memref<16x32xf16, #kordo<memory_space slm>>,
                         %c: memref<16x32xf16, #gpu.address_space<workgroup>>,
                         %d: memref<512xf16, #tavo.addr_space<3>>) {
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>{{$}}
  // GENERIC: "kordo.create_mem_desc"(%{{.*}}) : (memref<16x32xf16, 3>) -> !kordo.mem_desc<16x32xf16>
  %0 = kordo.create_mem_desc %a : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x32xf16, #kordo<memory_space slm>> -> !kordo.mem_desc<16x32xf16>{{$}}
  %1 = kordo.create_mem_desc %b : memref<16x32xf16, #kordo<memory_space slm>> -> !kordo.mem_desc<16x32xf16>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x32xf16, #gpu.address_space<workgroup>> -> !kordo.mem_desc<16x32xf16>{{$}}
  %2 = kordo.create_mem_desc %c : memref<16x32xf16, #gpu.address_space<workgroup>> -> !kordo.mem_desc<16x32xf16>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<512xf16, #tavo.addr_space<3>> -> !kordo.mem_desc<16x32xf16>{{$}}
  %3 = kordo.create_mem_desc %d : memref<512xf16, #tavo.addr_space<3>> -> !kordo.mem_desc<16x32xf16>
  return
}

// Shape and element type are free while the bits agree; the memref's
// strides are not looked at.
// CHECK-LABEL: func.func @same_bits
func.func @same_bits(%a: memref<16x16xf16, 3>, %b: memref<1xf32, 3>, %c: memref<32xi1, 3>,
                     %d: memref<8x8xf16, strided<[16, 1], offset: 4>, 3>) {
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x16xf16, 3> -> !kordo.mem_desc<16x8xf32>{{$}}
  %0 = kordo.create_mem_desc %a : memref<16x16xf16, 3> -> !kordo.mem_desc<16x8xf32>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x16xf16, 3> -> !kordo.mem_desc<512xi8>{{$}}
  %1 = kordo.create_mem_desc %a : memref<16x16xf16, 3> -> !kordo.mem_desc<512xi8>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<1xf32, 3> -> !kordo.mem_desc<f32>{{$}}
  %2 = kordo.create_mem_desc %b : memref<1xf32, 3> -> !kordo.mem_desc<f32>
  // Widths are the types' own, not their storage sizes.
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<32xi1, 3> -> !kordo.mem_desc<1xi32>{{$}}
  %3 = kordo.create_mem_desc %c : memref<32xi1, 3> -> !kordo.mem_desc<1xi32>
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<8x8xf16, strided<[16, 1], offset: 4>, 3> -> !kordo.mem_desc<8x8xf16, #kordo.mem_layout<block = [8, 8], stride = [16, 1]>>{{$}}
  %4 = kordo.create_mem_desc %d : memref<8x8xf16, strided<[16, 1], offset: 4>, 3> -> !kordo.mem_desc<8x8xf16, #kordo.mem_layout<stride = [16, 1], block = [8, 8]>>
  return
}

// CHECK-LABEL: func.func @dictionaries
func.func @dictionaries(%a: memref<16x32xf16, 3>) {
  // An empty property dictionary is accepted and not printed.
  // CHECK: kordo.create_mem_desc %{{.*}} : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>{{$}}
  %0 = kordo.create_mem_desc %a <{}> : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>
  // A discardable attribute: two blanks before it, none before the colon.
  // CHECK: kordo.create_mem_desc %{{.*}}  {t.a = 1 : i32}: memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>{{$}}
  // GENERIC: "kordo.create_mem_desc"(%{{.*}}) {t.a = 1 : i32} : (memref<16x32xf16, 3>) -> !kordo.mem_desc<16x32xf16>
  %1 = kordo.create_mem_desc %a {t.a = 1 : i32} : memref<16x32xf16, 3> -> !kordo.mem_desc<16x32xf16>
  return
}
