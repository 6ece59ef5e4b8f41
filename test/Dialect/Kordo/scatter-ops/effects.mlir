// RUN: kordo-opt %s -cse | FileCheck %s --check-prefix=CSE
// RUN: kordo-opt %s -canonicalize | FileCheck %s --check-prefix=CANON
// RUN: kordo-opt %s -loop-invariant-code-motion | FileCheck %s --check-prefix=LICM

// Loads read, stores write, atomics read and write, and a prefetch may do
// anything: upstream passes keep the accesses of one buffer in order.

// Two loads with nothing between them are one; a store, an atomic or a
// prefetch between them keeps them apart.
// CSE-LABEL: func.func @cse
// CSE:         kordo.create_nd_tdesc
// CSE-NEXT:    %[[A:.*]] = kordo.load
// CSE-NEXT:    kordo.store
// CSE-NEXT:    %[[B:.*]] = kordo.load
// CSE-NEXT:    kordo.atomic_rmw
// CSE-NEXT:    %[[C:.*]] = kordo.load
// CSE-NEXT:    kordo.prefetch
// CSE-NEXT:    %[[D:.*]] = kordo.load
// CSE-NEXT:    return %[[A]], %[[A]], %[[B]], %[[C]], %[[D]]
func.func @cse(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>, %v: vector<16xf32>)
    -> (vector<16xf32>, vector<16xf32>, vector<16xf32>, vector<16xf32>, vector<16xf32>) {
  %td = kordo.create_nd_tdesc %m : memref<256xf32> -> !kordo.tensor_desc<16xf32>
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  %1 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  %2 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  %r = kordo.atomic_rmw addf %td, %k, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  %3 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>
  %4 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  return %0, %1, %2, %3, %4 : vector<16xf32>, vector<16xf32>, vector<16xf32>, vector<16xf32>, vector<16xf32>
}

// Two identical stores are both kept, as are an atomic whose result is
// unused and a prefetch; only the unused load goes.
// CANON-LABEL: func.func @canonicalize
// CANON-NEXT:    kordo.create_nd_tdesc
// CANON-NEXT:    kordo.store
// CANON-NEXT:    kordo.store
// CANON-NEXT:    kordo.atomic_rmw
// CANON-NEXT:    kordo.prefetch
// CANON-NEXT:    return
func.func @canonicalize(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>, %v: vector<16xf32>) {
  %td = kordo.create_nd_tdesc %m : memref<256xf32> -> !kordo.tensor_desc<16xf32>
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  %r = kordo.atomic_rmw addf %td, %k, %v : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
  kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>
  return
}

// The invariant offsets and descriptor leave the loop; the accesses stay in
// it, in order.
// LICM-LABEL: func.func @licm
// LICM:         vector.broadcast
// LICM-NEXT:    kordo.create_nd_tdesc
// LICM-NEXT:    scf.for
// LICM-NEXT:      kordo.prefetch
// LICM-NEXT:      kordo.load
// LICM-NEXT:      kordo.store
// LICM-NEXT:      kordo.atomic_rmw
// LICM-NEXT:      scf.yield
func.func @licm(%m: memref<256xf32>, %k: vector<16xi1>, %i: index, %n: index,
                %init: vector<16xf32>) -> vector<16xf32> {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  %res = scf.for %iv = %c0 to %n step %c1 iter_args(%acc = %init) -> (vector<16xf32>) {
    %o = vector.broadcast %i : index to vector<16xindex>
    %td = kordo.create_nd_tdesc %m : memref<256xf32> -> !kordo.tensor_desc<16xf32>
    kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>
    %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
    kordo.store %acc, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
    %r = kordo.atomic_rmw addf %td, %k, %0 : !kordo.tensor_desc<16xf32>, vector<16xi1>, vector<16xf32> -> vector<16xf32>
    scf.yield %r : vector<16xf32>
  }
  return %res : vector<16xf32>
}
