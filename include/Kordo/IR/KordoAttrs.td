//===- KordoAttrs.td - Kordo attributes --------------------*- tablegen -*-===//
#ifndef KORDO_ATTRS_TD
#define KORDO_ATTRS_TD

include "Kordo/IR/KordoDialect.td"
include "Kordo/IR/KordoEnums.td"
include "Kordo/IR/KordoInterfaces.td"
include "mlir/IR/EnumAttr.td"

// Attributes are registered in definition order: the block encoding first,
// then the enumerations, the layouts and the memory layout.
include "Kordo/IR/KordoTensorDescAttrs.td"

// The textual form of these two is a bare keyword after the mnemonic, so the
// printer falls back to the bracketed `#kordo<memory_space slm>` form. Their
// own printers write the keyword alone (`` drops the leading blank); the
// dialect's attribute printer puts the blank after the mnemonic.
def Kordo_MemorySpaceAttr : EnumAttr<Kordo_Dialect, Kordo_MemorySpace, "memory_space"> {
  // Two lines: the text is also the constraint description that operation
  // verifiers print.
  let summary = [{Describe the location of data described by a `TensorDesc`:
                 Global device memory (`Global`) or Shared local memory (`SLM`).}];
  let description = [{
    Syntax:

    ```
    memory-space-attr ::= `#kordo<memory_space` (`global` | `slm`) `>`
    ```

    Where the memory of a tensor descriptor lives: `global` (device memory,
    the default) or `slm` (shared local memory). In
    `#kordo.block_tdesc_attr<...>` and in `kordo.fence` the keyword stands
    alone. The keyword may also be written as a string (`"slm"`).

    ```mlir
    func.func private @spaces() attributes {
      device = #kordo<memory_space global>, shared = #kordo<memory_space slm>}
    ```
  }];
  let assemblyFormat = "`` $value";
}

def Kordo_CacheHintAttr : EnumAttr<Kordo_Dialect, Kordo_CachePolicyEnums, "cache_hint"> {
  let summary = "Describe the cache settings for prefetch/load/store operators";
  let description = [{
    Syntax:

    ```
    cache-hint-attr ::= `#kordo.cache_hint<` cache-policy `>`
    cache-policy    ::= `cached` | `uncached` | `streaming` | `read_invalidate`
                      | `write_back` | `write_through`
    ```

    The cache policy of one cache level (`l1_hint`, `l2_hint`, `l3_hint`)
    of a load, store or prefetch. Reads accept `cached`, `uncached`,
    `streaming` and `read_invalidate`; writes accept `cached`, `uncached`,
    `write_back` and `write_through`. The keyword may also be written as a
    string.

    ```mlir
    func.func @hints(%td: !kordo.tensor_desc<8x16xf16>, %v: vector<8x16xf16>) {
      kordo.prefetch_nd %td[0, 0] <{l1_hint = #kordo.cache_hint<cached>, l2_hint = #kordo.cache_hint<streaming>}>
        : !kordo.tensor_desc<8x16xf16>
      kordo.store_nd %v, %td[0, 0] <{l1_hint = #kordo.cache_hint<write_back>}>
        : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
      return
    }
    ```
  }];
  let assemblyFormat = "`<` $value `>`";
}

def Kordo_FenceScopeAttr : EnumAttr<Kordo_Dialect, Kordo_FenceScope, "fence_scope"> {
  // Three lines, printed as they stand by operation verifiers.
  let summary = [{Describes the scope of fence.
                    "workgroup" means that the scope is within each work group.
                    "gpu" means the scope is across work groups within the gpu.}];
  let description = [{
    Syntax:

    ```
    fence-scope-attr ::= `#kordo<fence_scope` (`workgroup` | `gpu`) `>`
    ```

    The scope that a `kordo.fence` orders memory accesses in: `workgroup`
    (the work items of one workgroup) or `gpu` (across the workgroups of
    the device). In `kordo.fence` the keyword stands alone. The keyword may
    also be written as a string.

    ```mlir
    func.func private @scopes() attributes {
      device = #kordo<fence_scope gpu>, group = #kordo<fence_scope workgroup>}
    ```
  }];
  let assemblyFormat = "`` $value";
}

include "Kordo/IR/KordoLayoutAttrs.td"
include "Kordo/IR/KordoMemLayoutAttrs.td"

#endif // KORDO_ATTRS_TD
