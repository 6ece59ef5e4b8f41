// The module the installed-package client parses, verifies and prints; the
// CHECK lines are matched against what it prints.

// CHECK-LABEL: func.func @barrier
// CHECK-SAME: (%{{.*}}: !kordo.nbarrier, %{{.*}}: memref<16xf16, #kordo<memory_space slm>>) -> !kordo.nbarrier
// CHECK-SAME: client.hint = #kordo.cache_hint<streaming>
// CHECK-SAME: client.scope = #kordo<fence_scope gpu>
// CHECK-SAME: client.space = #tavo.addr_space<3>
// CHECK-NEXT: client.wait %{{.*}} : !kordo.nbarrier
// CHECK-NEXT: return %{{.*}} : !kordo.nbarrier
func.func @barrier(%b: !kordo.nbarrier, %m: memref<16xf16, #kordo<memory_space slm>>)
    -> !kordo.nbarrier
    attributes {client.hint = #kordo.cache_hint<"streaming">,
                client.scope = #kordo<fence_scope gpu>,
                client.space = #tavo.addr_space<3>} {
  client.wait %b : !kordo.nbarrier
  return %b : !kordo.nbarrier
}
