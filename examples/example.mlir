// A small kordo module: a named barrier passed through a function, cache
// hints and memory spaces as attributes.
func.func @barrier(%b: !kordo.nbarrier) -> !kordo.nbarrier
    attributes {kordo_example.hint = #kordo.cache_hint<streaming>,
                kordo_example.space = #kordo<memory_space slm>,
                kordo_example.scope = #kordo<fence_scope gpu>} {
  return %b : !kordo.nbarrier
}
