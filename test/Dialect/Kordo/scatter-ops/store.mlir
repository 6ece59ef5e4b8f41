// RUN: %roundtrip %s --strict-whitespace
// RUN: kordo-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

// CHECK-LABEL: func.func @scatter_forms
func.func @scatter_forms(%m: memref<256xf32>, %a: ui64, %o: vector<16xindex>, %k: vector<16xi1>,
                         %v: vector<16xf32>, %c: vector<16x8xf32>, %h: vector<16xf16>,
                         %i: index, %b: i1, %s: f32, %l: vector<8xf32>) {
  // No property is printed: two blanks before the colon.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}}  : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  // GENERIC: "kordo.store"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) : (vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>) -> ()
  kordo.store %v, %m[%o], %k : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : vector<16x8xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  // GENERIC: "kordo.store"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{chunk_size = 8 : i64}>
  kordo.store %c, %m[%o], %k <{chunk_size = 8}> : vector<16x8xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // An address has no element type to agree with.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}}  : vector<16xf16>, ui64, vector<16xindex>, vector<16xi1>{{$}}
  kordo.store %h, %a[%o], %k : vector<16xf16>, ui64, vector<16xindex>, vector<16xi1>
  // Per-lane forms.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}}  : f32, memref<256xf32>, index, i1{{$}}
  kordo.store %s, %m[%i], %b : f32, memref<256xf32>, index, i1
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 8 : i64}> : vector<8xf32>, ui64, index, i1{{$}}
  kordo.store %l, %a[%i], %b <{chunk_size = 8}> : vector<8xf32>, ui64, index, i1
  return
}

// CHECK-LABEL: func.func @properties
func.func @properties(%m: memref<256xf32>, %o: vector<16xindex>, %k: vector<16xi1>, %v: vector<16xf32>) {
  // The write hints, sorted by name; discardable attributes after them.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{l1_hint = #kordo.cache_hint<write_through>, l2_hint = #kordo.cache_hint<write_through>, l3_hint = #kordo.cache_hint<write_through>}> {t.b = "x"} : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  kordo.store %v, %m[%o], %k <{l3_hint = #kordo.cache_hint<write_through>, l2_hint = #kordo.cache_hint<write_through>, l1_hint = #kordo.cache_hint<write_through>}> {t.b = "x"} : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{l1_hint = #kordo.cache_hint<write_back>, l2_hint = #kordo.cache_hint<cached>, l3_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  // GENERIC: <{l1_hint = #kordo.cache_hint<write_back>, l2_hint = #kordo.cache_hint<cached>, l3_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}>
  kordo.store %v, %m[%o], %k <{l1_hint = #kordo.cache_hint<write_back>, l2_hint = #kordo.cache_hint<cached>, l3_hint = #kordo.cache_hint<uncached>, layout = #kordo.layout<lane_layout = [16], lane_data = [1]>}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // Keys that name no property are dropped, and kept nowhere.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}}  : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  kordo.store %v, %m[%o], %k <{bogus = 1}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // A property in the attribute dictionary ends up in the properties.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = 1 : i64}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  kordo.store %v, %m[%o], %k {chunk_size = 1 : i64} : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  // Chunk sizes below 2 are read like 1.
  // CHECK: kordo.store %{{.*}}, %{{.*}}[%{{.*}}], %{{.*}} <{chunk_size = -3 : i64}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>{{$}}
  kordo.store %v, %m[%o], %k <{chunk_size = -3}> : vector<16xf32>, memref<256xf32>, vector<16xindex>, vector<16xi1>
  return
}
