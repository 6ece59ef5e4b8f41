//===- KordoMemLayoutAttrs.td - Memory layout attribute of memory descriptors -*- tablegen -*-===//
#ifndef KORDO_MEMLAYOUTATTRS_TD
#define KORDO_MEMLAYOUTATTRS_TD

include "Kordo/IR/KordoDialect.td"

def Kordo_MemLayoutAttr : Kordo_Attr<"MemLayout", "mem_layout"> {
  let summary = "The storage layout of a matrix in shared local memory";
  let description = [{
    A dictionary of named attributes. A memory descriptor reads two of them:
    "stride", an array with the element stride of each dimension, and
    "block", an array with the block shape of a blocked layout (empty means
    no blocking). Other entries are kept and printed but not interpreted.
    Example: `#kordo.mem_layout<block = [16, 16], stride = [1, 32]>`.
  }];
  let parameters = (ins "DictionaryAttr":$attrs);
  let hasCustomAssemblyFormat = 1;
}

#endif // KORDO_MEMLAYOUTATTRS_TD
