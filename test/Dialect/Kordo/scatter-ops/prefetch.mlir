// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @prefetch_forms
func.func @prefetch_forms(%m: memref<256xf32>, %q: memref<64xi8>, %a: i64, %u: ui32,
                          %o: vector<16xindex>, %i: index) {
  // No property is printed: two blanks before the colon.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}]  : memref<256xf32>, vector<16xindex>{{$}}
  // GENERIC: "kordo.prefetch"(%{{.*}}, %{{.*}}) : (memref<256xf32>, vector<16xindex>) -> ()
  kordo.prefetch %m[%o] : memref<256xf32>, vector<16xindex>
  // The number of offsets and the element type are not looked at.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}]  : memref<64xi8>, index{{$}}
  kordo.prefetch %q[%i] : memref<64xi8>, index
  // An address needs its alignment, of any value.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{offset_align_byte = 0 : i64}> : i64, vector<16xindex>{{$}}
  // GENERIC: "kordo.prefetch"(%{{.*}}, %{{.*}}) <{offset_align_byte = 0 : i64}> : (i64, vector<16xindex>) -> ()
  kordo.prefetch %a[%o] <{offset_align_byte = 0}> : i64, vector<16xindex>
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{offset_align_byte = 64 : i64}> : ui32, index{{$}}
  kordo.prefetch %u[%i] <{offset_align_byte = 64}> : ui32, index
  return
}

// CHECK-LABEL: func.func @properties
func.func @properties(%m: memref<256xf32>, %a: i64, %o: vector<16xindex>, %i: index) {
  // The read hints, sorted by name; discardable attributes after them.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<streaming>, l3_hint = #kordo.cache_hint<read_invalidate>}> {t.c} : memref<256xf32>, vector<16xindex>{{$}}
  kordo.prefetch %m[%o] <{l3_hint = #kordo.cache_hint<read_invalidate>, l2_hint = #kordo.cache_hint<streaming>, l1_hint = #kordo.cache_hint<cached>}> {t.c} : memref<256xf32>, vector<16xindex>
  // The layout comes before the alignment in the record, and in the text by
  // name alike.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{l1_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, offset_align_byte = 8 : i64}> : i64, vector<16xindex>{{$}}
  // GENERIC: <{l1_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, offset_align_byte = 8 : i64}>
  kordo.prefetch %a[%o] <{offset_align_byte = 8, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, l1_hint = #kordo.cache_hint<uncached>}> : i64, vector<16xindex>
  // A single offset is not distributed, whatever the layout.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : memref<256xf32>, index{{$}}
  kordo.prefetch %m[%i] <{layout = #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>}> : memref<256xf32>, index
  // Keys that name no property are dropped.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}]  : memref<256xf32>, vector<16xindex>{{$}}
  kordo.prefetch %m[%o] <{chunk_size = 2}> : memref<256xf32>, vector<16xindex>
  // A property in the attribute dictionary ends up in the properties.
  // CHECK: kordo.prefetch %{{.*}}[%{{.*}}] <{offset_align_byte = 16 : i64}> : i64, index{{$}}
  kordo.prefetch %a[%i] {offset_align_byte = 16 : i64} : i64, index
  return
}
