// RUN: %roundtrip %s

// CHECK-LABEL: func.func @cache_hints
// CHECK-SAME: t.a = #kordo.cache_hint<cached>
// CHECK-SAME: t.b = #kordo.cache_hint<uncached>
// CHECK-SAME: t.c = #kordo.cache_hint<streaming>
// CHECK-SAME: t.d = #kordo.cache_hint<read_invalidate>
// CHECK-SAME: t.e = #kordo.cache_hint<write_back>
// CHECK-SAME: t.f = #kordo.cache_hint<write_through>
// A quoted keyword is the same attribute as the bare one.
// CHECK-SAME: t.g = #kordo.cache_hint<streaming>
func.func @cache_hints() attributes {
    t.a = #kordo.cache_hint<cached>, t.b = #kordo.cache_hint<uncached>,
    t.c = #kordo.cache_hint<streaming>, t.d = #kordo.cache_hint<read_invalidate>,
    t.e = #kordo.cache_hint<write_back>, t.f = #kordo.cache_hint<write_through>,
    t.g = #kordo.cache_hint<"streaming">} {
  return
}

// A standalone memory space or fence scope prints in the bracketed form.
// CHECK-LABEL: func.func @memory_spaces
// CHECK-SAME: t.a = #kordo<memory_space global>
// CHECK-SAME: t.b = #kordo<memory_space slm>
// CHECK-SAME: t.c = #kordo<fence_scope workgroup>
// CHECK-SAME: t.d = #kordo<fence_scope gpu>
// CHECK-SAME: t.e = #kordo<memory_space slm>
func.func @memory_spaces() attributes {
    t.a = #kordo<memory_space global>, t.b = #kordo<memory_space slm>,
    t.c = #kordo<fence_scope workgroup>, t.d = #kordo<fence_scope gpu>,
    t.e = #kordo<memory_space "slm">} {
  return
}

// CHECK-LABEL: func.func @nbarrier
// CHECK-SAME: (%{{.*}}: !kordo.nbarrier) -> !kordo.nbarrier
func.func @nbarrier(%b: !kordo.nbarrier) -> !kordo.nbarrier {
  return %b : !kordo.nbarrier
}

// CHECK-LABEL: func.func @tavo_space
// CHECK-SAME: memref<16xf32, #tavo.addr_space<3>>
func.func @tavo_space(%m: memref<16xf32, #tavo.addr_space<3>>) {
  return
}
