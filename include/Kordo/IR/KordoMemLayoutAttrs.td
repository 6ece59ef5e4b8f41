//===- KordoMemLayoutAttrs.td - Memory layout attribute of memory descriptors -*- tablegen -*-===//
#ifndef KORDO_MEMLAYOUTATTRS_TD
#define KORDO_MEMLAYOUTATTRS_TD

include "Kordo/IR/KordoDialect.td"

def Kordo_MemLayoutAttr : Kordo_Attr<"MemLayout", "mem_layout"> {
  let summary = "The storage layout of a matrix in shared local memory";
  let description = [{
    Syntax:

    ```
    mem-layout-attr  ::= `#kordo.mem_layout<` mem-layout-entry (`,` mem-layout-entry)* `>`
    mem-layout-entry ::= bare-id `=` attribute-value
    ```

    A dictionary of named attributes, at least one, each name once. A memory
    descriptor reads two of them: `stride`, an array with the element stride
    of each dimension, and `block`, an array with the block shape of a
    blocked layout (empty means no blocking). Other entries are kept and
    printed but not interpreted. The entries print sorted by name.

    ```mlir
    func.func private @layouts(!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], stride = [1, 32]>>)
        attributes {unblocked = #kordo.mem_layout<stride = [1, 32]>}
    ```
  }];
  let parameters = (ins
    AttrParameter<"DictionaryAttr", "the entries, sorted by name">:$attrs);
  let hasCustomAssemblyFormat = 1;
}

#endif // KORDO_MEMLAYOUTATTRS_TD
