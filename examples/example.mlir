// A small kordo module: a named barrier passed through a function, cache
// hints and memory spaces as attributes, a block copied through tensor
// descriptors, a per-lane gather, atomic update, scatter and prefetch, one
// matrix-multiply step (dpas, truncf, convert_layout), and a block staged
// through shared local memory with a named barrier and a fence.
func.func @barrier(%b: !kordo.nbarrier) -> !kordo.nbarrier
    attributes {kordo_example.hint = #kordo.cache_hint<streaming>,
                kordo_example.space = #kordo<memory_space slm>,
                kordo_example.scope = #kordo<fence_scope gpu>} {
  return %b : !kordo.nbarrier
}

// Copies the 8x16 block at (%row, 0) of %src to the block at (0, 16) of the
// buffer at address %dst, whose rows are %pitch elements apart.
func.func @copy_block(%src: memref<64x64xf16>, %dst: ui64, %rows: index,
                      %pitch: index, %row: index) {
  %in = kordo.create_nd_tdesc %src : memref<64x64xf16> -> !kordo.tensor_desc<8x16xf16>
  %out = kordo.create_nd_tdesc %dst, shape : [%rows, 64], strides : [%pitch, 1]
      : ui64 -> !kordo.tensor_desc<8x16xf16>
  kordo.prefetch_nd %in[%row, 0] <{l1_hint = #kordo.cache_hint<cached>}>
      : !kordo.tensor_desc<8x16xf16>
  %v = kordo.load_nd %in[%row, 0] <{l1_hint = #kordo.cache_hint<cached>,
                                    l2_hint = #kordo.cache_hint<uncached>}>
      : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  kordo.store_nd %v, %out[0, 16] <{l1_hint = #kordo.cache_hint<write_back>}>
      : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return
}

// Gathers 16 lanes of %src at the offsets %offs where %mask is set, adds
// each lane's value into a histogram through its descriptor, and scatters
// the old values back; per-lane prefetches hint the next read.
func.func @gather_scatter(%src: memref<256xf32>, %offs: vector<16xindex>,
                          %mask: vector<16xi1>,
                          %hist: !kordo.tensor_desc<16xf32>) {
  kordo.prefetch %src[%offs] <{l1_hint = #kordo.cache_hint<cached>}>
      : memref<256xf32>, vector<16xindex>
  %v = kordo.load %src[%offs], %mask <{l1_hint = #kordo.cache_hint<cached>}>
      : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  %old = kordo.atomic_rmw addf %hist, %mask, %v
      : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  kordo.store %old, %src[%offs], %mask <{l1_hint = #kordo.cache_hint<write_back>}>
      : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}

// One subgroup's step of C += A x B: an 8x16 tile of A and a 16x16 tile of B
// are loaded, multiplied into the f32 accumulator with dpas, and the result
// is narrowed to f16, redistributed over the lanes and stored.
func.func @matmul_step(%a: memref<64x64xf16>, %b: memref<64x64xf16>,
                       %acc: vector<8x16xf32>, %c: memref<64x64xf16>,
                       %row: index, %col: index, %k: index) -> vector<8x16xf32> {
  %ta = kordo.create_nd_tdesc %a : memref<64x64xf16> -> !kordo.tensor_desc<8x16xf16>
  %tb = kordo.create_nd_tdesc %b : memref<64x64xf16> -> !kordo.tensor_desc<16x16xf16>
  %tc = kordo.create_nd_tdesc %c : memref<64x64xf16> -> !kordo.tensor_desc<8x16xf16>
  %va = kordo.load_nd %ta[%row, %k] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
  %vb = kordo.load_nd %tb[%k, %col] : !kordo.tensor_desc<16x16xf16> -> vector<16x16xf16>
  %sum = kordo.dpas %va, %vb, %acc
      {layout_a = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>,
       layout_b = #kordo.layout<lane_layout = [1, 16], lane_data = [2, 1]>,
       layout_cd = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}
      : vector<8x16xf16>, vector<16x16xf16>, vector<8x16xf32> -> vector<8x16xf32>
  %half = kordo.truncf %sum : vector<8x16xf32> -> vector<8x16xf16>
  %out = kordo.convert_layout %half
      <{input_layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>,
        target_layout = #kordo.layout<lane_layout = [2, 8], lane_data = [1, 2]>}>
      : vector<8x16xf16>
  kordo.store_nd %out, %tc[%row, %col] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  return %sum : vector<8x16xf32>
}

// Stages a 16x16 block through shared local memory: each work item stores
// its row, the workgroup meets at a named barrier, a fence orders the
// shared-memory writes, and the lower half of the block is read back.
func.func @stage_in_slm(%slm: memref<16x16xf16, 3>, %row: vector<16xf16>,
                        %r: index, %id: i8, %count: i8) -> vector<8x16xf16> {
  %md = kordo.create_mem_desc %slm : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
  kordo.store_matrix %row, %md[%r, 0] : vector<16xf16>, !kordo.mem_desc<16x16xf16>, index
  kordo.alloc_nbarrier 1
  %b = kordo.init_nbarrier %id, %count : i8, i8 -> !kordo.nbarrier
  kordo.nbarrier_arrive %b : !kordo.nbarrier
  kordo.nbarrier_wait %b : !kordo.nbarrier
  kordo.fence memory_kind = slm, fence_scope = workgroup
  %half = kordo.load_matrix %md[8, 0] : !kordo.mem_desc<16x16xf16> -> vector<8x16xf16>
  return %half : vector<8x16xf16>
}
