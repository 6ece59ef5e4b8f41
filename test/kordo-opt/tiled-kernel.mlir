// A tiled kernel as a user writes it: loops, index arithmetic, a helper
// function, and kordo accesses, through the usual clean-up passes.
// RUN: kordo-opt %s -canonicalize -cse -inline -loop-invariant-code-motion | FileCheck %s
// RUN: kordo-opt %s -gpu-kernel-outlining | FileCheck %s --check-prefix=OUTLINE

func.func private @tile_offset(%i: index) -> index {
  %c16 = arith.constant 16 : index
  %r = arith.muli %i, %c16 : index
  return %r : index
}

// CHECK-LABEL: func.func @copy_tiles
// The descriptor does not depend on the loop: it is created once, before it.
// CHECK: kordo.create_nd_tdesc
// CHECK: scf.for
// The helper is inlined into the loop.
// CHECK-NOT: call
// CHECK: arith.muli
// CHECK: kordo.load_nd
// CHECK: math.absf
// CHECK: kordo.store_nd
// CHECK: }
func.func @copy_tiles(%m: memref<64x256xf16>, %n: index) {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  scf.for %i = %c0 to %n step %c1 {
    %td = kordo.create_nd_tdesc %m : memref<64x256xf16> -> !kordo.tensor_desc<8x16xf16>
    %j = func.call @tile_offset(%i) : (index) -> index
    %j2 = index.add %j, %c0
    %v = kordo.load_nd %td[0, %j2] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
    %a = math.absf %v : vector<8x16xf16>
    kordo.store_nd %a, %td[0, %j2] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
  }
  return
}

// OUTLINE-LABEL: gpu.module @launch_kernel
// OUTLINE: gpu.func @launch_kernel
// OUTLINE: kordo.load_nd
// OUTLINE: kordo.store_nd
func.func @launch(%m: memref<64x256xf16>) {
  %c1 = arith.constant 1 : index
  gpu.launch blocks(%bx, %by, %bz) in (%gx = %c1, %gy = %c1, %gz = %c1)
             threads(%tx, %ty, %tz) in (%sx = %c1, %sy = %c1, %sz = %c1) {
    %td = kordo.create_nd_tdesc %m : memref<64x256xf16> -> !kordo.tensor_desc<8x16xf16>
    %v = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
    kordo.store_nd %v, %td[0, 16] : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
    gpu.terminator
  }
  return
}
