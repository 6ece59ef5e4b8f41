// RUN: %roundtrip %s

// The default encoding is elided, whether written or not.
// CHECK-LABEL: func.func @tdesc_default
// CHECK-SAME: !kordo.tensor_desc<8x16xf16>, %{{.*}}: !kordo.tensor_desc<8x16xf16>)
func.func @tdesc_default(%a: !kordo.tensor_desc<8x16xf16>,
                         %b: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<>>) {
  return
}

// CHECK-LABEL: func.func @tdesc_encodings
// CHECK-SAME: !kordo.tensor_desc<?x16xf32, #kordo.block_tdesc_attr<array_length = 2>>
// CHECK-SAME: !kordo.tensor_desc<64xf32, #kordo.block_tdesc_attr<memory_space = slm>>
// CHECK-SAME: !kordo.tensor_desc<4x?xi8, #kordo.block_tdesc_attr<boundary_check = false>>
// CHECK-SAME: !kordo.tensor_desc<16xbf16, #kordo.block_tdesc_attr<memory_space = slm, array_length = 4, boundary_check = false>>
func.func @tdesc_encodings(
    %a: !kordo.tensor_desc<?x16xf32, #kordo.block_tdesc_attr<array_length = 2>>,
    %b: !kordo.tensor_desc<64xf32, #kordo.block_tdesc_attr<memory_space = slm>>,
    %c: !kordo.tensor_desc<4x?xi8, #kordo.block_tdesc_attr<boundary_check = false>>,
    %d: !kordo.tensor_desc<16xbf16, #kordo.block_tdesc_attr<boundary_check = false, array_length = 4, memory_space = #kordo<memory_space slm>>>) {
  return
}

// Only the default encoding itself is elided: one whose values are the
// defaults but whose array length is of another type is kept, so that every
// round trip gives back the same type.
// CHECK-LABEL: func.func @tdesc_narrow_default
// CHECK-SAME: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1 : i32>>,
// CHECK-SAME: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1 : ui64>>,
// CHECK-SAME: !kordo.tensor_desc<8x16xf16>)
func.func @tdesc_narrow_default(
    %a: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1 : i32>>,
    %b: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1 : ui64>>,
    %c: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 1 : i64>>) {
  return
}

// Layout and encoding in either order; the last one of each kind wins.
// CHECK-LABEL: func.func @tdesc_layouts
// CHECK-SAME: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>
// CHECK-SAME: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 2>, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>
// CHECK-SAME: !kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<array_length = 3>, #kordo.layout<lane_layout = [2, 8], lane_data = [1, 1]>>
func.func @tdesc_layouts(
    %a: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>,
    %b: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, #kordo.block_tdesc_attr<array_length = 2>>,
    %c: !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, #kordo.block_tdesc_attr<array_length = 2>,
                           #kordo.layout<lane_layout = [2, 8], lane_data = [1, 1]>, #kordo.block_tdesc_attr<array_length = 3>>) {
  return
}

// The encoding on its own judges identity with the defaults: a 32-bit
// array length of 1 is printed.
// CHECK-LABEL: func.func @block_attrs
// CHECK-SAME: t.a = #kordo.block_tdesc_attr<>
// CHECK-SAME: t.b = #kordo.block_tdesc_attr<>
// CHECK-SAME: t.c = #kordo.block_tdesc_attr<array_length = 1 : i32>
// CHECK-SAME: t.d = #kordo.block_tdesc_attr<memory_space = slm, boundary_check = false>
// CHECK-SAME: t.e = #kordo.block_tdesc_attr<array_length = -1>
func.func @block_attrs() attributes {
    t.a = #kordo.block_tdesc_attr<>,
    t.b = #kordo.block_tdesc_attr<boundary_check = true, memory_space = global, array_length = 1>,
    t.c = #kordo.block_tdesc_attr<array_length = 1 : i32>,
    t.d = #kordo.block_tdesc_attr<boundary_check = false, memory_space = slm>,
    t.e = #kordo.block_tdesc_attr<array_length = -1 : i64>} {
  return
}

// CHECK-LABEL: func.func @mem_descs
// CHECK-SAME: !kordo.mem_desc<32x64xf16>
// CHECK-SAME: !kordo.mem_desc<f32>
// CHECK-SAME: !kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], stride = [1, 32]>>
// CHECK-SAME: !kordo.mem_desc<128xindex, #kordo.mem_layout<block = [], foo = "bar", stride = 4 : i32>>
func.func @mem_descs(
    %a: !kordo.mem_desc<32x64xf16>,
    %b: !kordo.mem_desc<f32>,
    %c: !kordo.mem_desc<32x64xf16, #kordo.mem_layout<stride = [1, 32], block = [16, 16]>>,
    %d: !kordo.mem_desc<128xindex, #kordo.mem_layout<stride = 4 : i32, foo = "bar", block = []>>) {
  return
}

// CHECK-LABEL: func.func @mem_layout_attr
// CHECK-SAME: t.a = #kordo.mem_layout<stride = [64, 1]>
func.func @mem_layout_attr() attributes {t.a = #kordo.mem_layout<stride = [64, 1]>} {
  return
}

// The bracketed form reads the same types; blanks before the closing bracket
// are not text after the body.
// CHECK-LABEL: func.func @bracketed
// CHECK-SAME: !kordo.nbarrier, %{{.*}}: !kordo.mem_desc<4xf32>, %{{.*}}: !kordo.tensor_desc<8xf32>)
func.func @bracketed(%a: !kordo<nbarrier >, %b: !kordo<mem_desc<4xf32>>,
                     %c: !kordo<tensor_desc<8xf32>  >) {
  return
}
