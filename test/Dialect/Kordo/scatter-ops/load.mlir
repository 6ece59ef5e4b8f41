// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @gather_forms
func.func @gather_forms(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>,
                        %k1: vector<1xi1>, %o2: vector<4x4xindex>, %k2: vector<4x4xi1>) {
  // No property is printed: two blanks before the colon.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  // GENERIC: "kordo.load"(%{{.*}}, %{{.*}}, %{{.*}}) : (memref<256xf32>, vector<16xindex>, vector<16xi1>) -> vector<16xf32>
  %0 = kordo.load %m[%o], %k : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // Each lane reads a chunk: the trailing dimension, not covered by the mask.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>{{$}}
  // GENERIC: "kordo.load"(%{{.*}}, %{{.*}}, %{{.*}}) <{chunk_size = 8 : i64}> : (memref<256xf32>, vector<16xindex>, vector<16xi1>) -> vector<16x8xf32>
  %1 = kordo.load %m[%o], %k <{chunk_size = 8}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
  // A value of rank 2 or more is not compared with the chunk size.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 4 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>{{$}}
  %2 = kordo.load %m[%o], %k <{chunk_size = 4}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
  // One mask bit covers the whole chunk.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : memref<256xf32>, vector<16xindex>, vector<1xi1> -> vector<8xf32>{{$}}
  %3 = kordo.load %m[%o], %k1 <{chunk_size = 8}> : memref<256xf32>, vector<16xindex>, vector<1xi1> -> vector<8xf32>
  // The offsets' shape is free; the mask follows the value.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, vector<16xindex>, vector<4x4xi1> -> vector<4x4xf32>{{$}}
  %4 = kordo.load %m[%o], %k2 : memref<256xf32>, vector<16xindex>, vector<4x4xi1> -> vector<4x4xf32>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, vector<4x4xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  %5 = kordo.load %m[%o2], %k : memref<256xf32>, vector<4x4xindex>, vector<16xi1> -> vector<16xf32>
  return
}

// CHECK-LABEL: func.func @buffers
func.func @buffers(%d: memref<?xf32>, %q: memref<16xi4>, %a: i64, %a32: ui32, %u: ui64, %w: i32,
                   %o: vector<16xindex>, %k: vector<16xi1>) {
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<?xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  %0 = kordo.load %d[%o], %k : memref<?xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<16xi4>, vector<16xindex>, vector<16xi1> -> vector<16xi4>{{$}}
  %1 = kordo.load %q[%o], %k : memref<16xi4>, vector<16xindex>, vector<16xi1> -> vector<16xi4>
  // An address has no element type to agree with.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : i64, vector<16xindex>, vector<16xi1> -> vector<16xf16>{{$}}
  %2 = kordo.load %a[%o], %k : i64, vector<16xindex>, vector<16xi1> -> vector<16xf16>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : ui32, vector<16xindex>, vector<16xi1> -> vector<16xbf16>{{$}}
  %3 = kordo.load %a32[%o], %k : ui32, vector<16xindex>, vector<16xi1> -> vector<16xbf16>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : ui64, vector<16xindex>, vector<16xi1> -> vector<16xsi8>{{$}}
  %4 = kordo.load %u[%o], %k : ui64, vector<16xindex>, vector<16xi1> -> vector<16xsi8>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : i32, vector<16xindex>, vector<16xi1> -> vector<16xf8E4M3FN>{{$}}
  %5 = kordo.load %w[%o], %k : i32, vector<16xindex>, vector<16xi1> -> vector<16xf8E4M3FN>
  return
}

// Per-lane code: scalar offsets and mask.
// CHECK-LABEL: func.func @per_lane
func.func @per_lane(%m: memref<256xf32>, %a: i64, %i: index, %b: i1) {
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, index, i1 -> f32{{$}}
  %0 = kordo.load %m[%i], %b : memref<256xf32>, index, i1 -> f32
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : i64, index, i1 -> f32{{$}}
  %1 = kordo.load %a[%i], %b : i64, index, i1 -> f32
  // The value is the lane's chunk.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : memref<256xf32>, index, i1 -> vector<8xf32>{{$}}
  %2 = kordo.load %m[%i], %b <{chunk_size = 8}> : memref<256xf32>, index, i1 -> vector<8xf32>
  // Without a chunk size, one element.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, index, i1 -> vector<1xf32>{{$}}
  %3 = kordo.load %m[%i], %b : memref<256xf32>, index, i1 -> vector<1xf32>
  // A scalar is laid out as one element.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : memref<256xf32>, index, i1 -> f32{{$}}
  %4 = kordo.load %m[%i], %b <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : memref<256xf32>, index, i1 -> f32
  return
}

// CHECK-LABEL: func.func @properties
func.func @properties(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>) {
  // Properties print in the dictionary, sorted by name; discardable
  // attributes after it.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{l1_hint = #kordo.cache_hint<streaming>, l2_hint = #kordo.cache_hint<read_invalidate>, l3_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> {t.a = 1 : i32} : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  // GENERIC: "kordo.load"(%{{.*}}, %{{.*}}, %{{.*}}) <{l1_hint = #kordo.cache_hint<streaming>, l2_hint = #kordo.cache_hint<read_invalidate>, l3_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> {t.a = 1 : i32}
  %0 = kordo.load %m[%o], %k <{layout = #kordo.layout<lane_layout = [16], lane_data = [1]>, l3_hint = #kordo.cache_hint<uncached>, l2_hint = #kordo.cache_hint<read_invalidate>, l1_hint = #kordo.cache_hint<streaming>}> {t.a = 1 : i32} : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{l1_hint = #kordo.cache_hint<cached>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  %1 = kordo.load %m[%o], %k <{l1_hint = #kordo.cache_hint<cached>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // Keys that name no property are dropped.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 2 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x2xf32>{{$}}
  %2 = kordo.load %m[%o], %k <{chunk_size = 2, bogus = 1}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x2xf32>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}}  : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  %3 = kordo.load %m[%o], %k <{bogus}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // An inherent attribute in the attribute dictionary becomes the property.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 4 : i64, l2_hint = #kordo.cache_hint<cached>}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x4xf32>{{$}}
  %4 = kordo.load %m[%o], %k {chunk_size = 4 : i64, l2_hint = #kordo.cache_hint<cached>} : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x4xf32>
  // Chunk sizes below 2 are read like 1.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 0 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>{{$}}
  %5 = kordo.load %m[%o], %k <{chunk_size = 0}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16xf32>
  // A property named in both dictionaries takes the property dictionary's
  // value, in the custom form as in the generic form.
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>{{$}}
  %6 = kordo.load %m[%o], %k <{chunk_size = 8 : i64}> {chunk_size = 4 : i64} : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>
  // CHECK: kordo.load %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : memref<256xf32>, vector<16xindex>, vector<16xi1> -> vector<16x8xf32>{{$}}
  %7 = "kordo.load"(%m, %o, %k) <{chunk_size = 8 : i64}> {chunk_size = 4 : i64} : (memref<256xf32>, vector<16xindex>, vector<16xi1>) -> vector<16x8xf32>
  return
}
