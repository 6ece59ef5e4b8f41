// RUN: kordo-opt %s -cse | FileCheck %s --check-prefix=CSE
// RUN: kordo-opt %s -canonicalize | FileCheck %s --check-prefix=CANON
// RUN: kordo-opt %s -loop-invariant-code-motion | FileCheck %s --check-prefix=LICM

// Barriers and fences declare no memory effects, so passes must assume any:
// none is erased, merged or moved, and nothing that touches memory moves
// across them. Matrix stores write memory and stay as well. Only the
// descriptor, which is pure, is merged, erased or hoisted.

// CSE-LABEL: func.func @straight
// CSE-NEXT:    %[[MD:.*]] = kordo.create_mem_desc
// CSE-NEXT:    kordo.store_matrix %{{.*}}, %[[MD]][0, 0]
// CSE-NEXT:    kordo.store_matrix %{{.*}}, %[[MD]][0, 0]
// CSE-NEXT:    kordo.alloc_nbarrier 2
// CSE-NEXT:    kordo.alloc_nbarrier 2
// CSE-NEXT:    kordo.init_nbarrier
// CSE-NEXT:    kordo.init_nbarrier
// CSE-NEXT:    kordo.nbarrier_arrive
// CSE-NEXT:    kordo.nbarrier_arrive
// CSE-NEXT:    kordo.nbarrier_wait
// CSE-NEXT:    kordo.nbarrier_wait
// CSE-NEXT:    %[[L0:.*]] = kordo.load_matrix %[[MD]][0, 0]
// CSE-NEXT:    kordo.fence memory_kind = slm, fence_scope = workgroup
// CSE-NEXT:    kordo.fence memory_kind = slm, fence_scope = workgroup
// CSE-NEXT:    %[[L1:.*]] = kordo.load_matrix %[[MD]][0, 0]
// CSE-NEXT:    return %[[L0]], %[[L1]]

// The unused descriptor is erased; the others are not merged here.
// CANON-LABEL: func.func @straight
// CANON-NEXT:    %[[MD:.*]] = kordo.create_mem_desc {{.*}} -> !kordo.mem_desc<16x16xf16>
// CANON-NEXT:    %[[MD2:.*]] = kordo.create_mem_desc {{.*}} -> !kordo.mem_desc<16x16xf16>
// CANON-NEXT:    kordo.store_matrix %{{.*}}, %[[MD]][0, 0]
// CANON-NEXT:    kordo.store_matrix %{{.*}}, %[[MD2]][0, 0]
// CANON-NEXT:    kordo.alloc_nbarrier 2
// CANON-NEXT:    kordo.alloc_nbarrier 2
// CANON-NEXT:    kordo.init_nbarrier
// CANON-NEXT:    kordo.init_nbarrier
// CANON-NEXT:    kordo.nbarrier_arrive
// CANON-NEXT:    kordo.nbarrier_arrive
// CANON-NEXT:    kordo.nbarrier_wait
// CANON-NEXT:    kordo.nbarrier_wait
// CANON-NEXT:    kordo.load_matrix %[[MD]][0, 0]
// CANON-NEXT:    kordo.fence memory_kind = slm, fence_scope = workgroup
// CANON-NEXT:    kordo.fence memory_kind = slm, fence_scope = workgroup
// CANON-NEXT:    kordo.load_matrix %[[MD2]][0, 0]
// CANON-NEXT:    return
func.func @straight(%m: memref<16x16xf16, 3>, %v: vector<8xf16>, %a: i8, %b: i8,
                    %bar: !kordo.nbarrier) -> (vector<8xf16>, vector<8xf16>) {
  %md = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
  %md2 = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
  %unused = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<256xf16>
  kordo.store_matrix %v, %md[0, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  kordo.store_matrix %v, %md2[0, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  kordo.alloc_nbarrier 2
  kordo.alloc_nbarrier 2
  // Unused results: still kept.
  %n0 = kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier
  %n1 = kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier
  kordo.nbarrier_arrive %bar : !kordo.nbarrier
  kordo.nbarrier_arrive %bar : !kordo.nbarrier
  kordo.nbarrier_wait %bar : !kordo.nbarrier
  kordo.nbarrier_wait %bar : !kordo.nbarrier
  // The fences keep the two loads apart.
  %l0 = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<16x16xf16> -> vector<8xf16>
  kordo.fence memory_kind = slm, fence_scope = workgroup
  kordo.fence memory_kind = slm, fence_scope = workgroup
  %l1 = kordo.load_matrix %md2[0, 0] : !kordo.mem_desc<16x16xf16> -> vector<8xf16>
  return %l0, %l1 : vector<8xf16>, vector<8xf16>
}

// LICM-LABEL: func.func @loop
// LICM-NEXT:    %[[MD:.*]] = kordo.create_mem_desc
// LICM-NEXT:    scf.for
// LICM-NEXT:      kordo.store_matrix %{{.*}}, %[[MD]][0, 0]
// LICM-NEXT:      kordo.alloc_nbarrier 2
// LICM-NEXT:      kordo.init_nbarrier
// LICM-NEXT:      kordo.nbarrier_arrive
// LICM-NEXT:      kordo.nbarrier_wait
// LICM-NEXT:      kordo.fence memory_kind = slm, fence_scope = workgroup
// LICM-NEXT:      %[[L:.*]] = kordo.load_matrix %[[MD]][0, 0]
// LICM-NEXT:      kordo.store_matrix %[[L]], %[[MD]][8, 0]
// LICM-NEXT:    }
func.func @loop(%m: memref<16x16xf16, 3>, %v: vector<8xf16>, %a: i8, %b: i8,
                %bar: !kordo.nbarrier, %lb: index, %ub: index, %st: index) {
  scf.for %iv = %lb to %ub step %st {
    %md = kordo.create_mem_desc %m : memref<16x16xf16, 3> -> !kordo.mem_desc<16x16xf16>
    kordo.store_matrix %v, %md[0, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
    kordo.alloc_nbarrier 2
    %n = kordo.init_nbarrier %a, %b : i8, i8 -> !kordo.nbarrier
    kordo.nbarrier_arrive %bar : !kordo.nbarrier
    kordo.nbarrier_wait %bar : !kordo.nbarrier
    kordo.fence memory_kind = slm, fence_scope = workgroup
    %l = kordo.load_matrix %md[0, 0] : !kordo.mem_desc<16x16xf16> -> vector<8xf16>
    kordo.store_matrix %l, %md[8, 0] : vector<8xf16>, !kordo.mem_desc<16x16xf16>
  }
  return
}
