//===- KordoTensorDescAttrs.td - Block encoding attribute of tensor descriptors -*- tablegen -*-===//
#ifndef KORDO_TENSORDESCATTRS_TD
#define KORDO_TENSORDESCATTRS_TD

include "Kordo/IR/KordoDialect.td"

// The memory space as its bare keyword, or in full form when it has none.
def Kordo_MemorySpaceParameter : DefaultValuedParameter<"MemorySpaceAttr",
    "MemorySpaceAttr::get($_ctxt, MemorySpace::Global)",
    "the memory space of the block"> {
  // A missing value prints as the framework prints any null attribute.
  let printer = [{[&] {
    if ($_self)
      $_printer.printStrippedAttrOrType($_self);
    else
      $_printer << "<<NULL ATTRIBUTE>>";
  }()}];
}

// The array length in the framework's integer syntax, with the type left
// out when it is the default 64-bit one: `2`, `1 : i32`.
def Kordo_ArrayLengthParameter : DefaultValuedParameter<"IntegerAttr",
    "IntegerAttr::get(IntegerType::get($_ctxt, 64), 1)",
    "the number of blocks one access covers"> {
  let printer = [{[&] {
    if ($_self && $_self.getType().isSignlessInteger(64))
      $_printer.printAttributeWithoutType($_self);
    else
      $_printer.printAttribute($_self);
  }()}];
}

// The definition name and the parameter C++ type strings show up in the
// generated parser's messages ("failed to parse Kordo_BlockTensorDescAttr
// parameter 'array_length' which is to be a `IntegerAttr`").
def Kordo_BlockTensorDescAttr
    : Kordo_Attr<"BlockTensorDesc", "block_tdesc_attr"> {
  let summary = "The encoding of a block tensor descriptor";
  let description = [{
    Syntax:

    ```
    block-tdesc-attr ::= `#kordo.block_tdesc_attr<` (entry (`,` entry)*)? `>`
    entry            ::= `memory_space` `=` (`global` | `slm` | memory-space-attr)
                       | `array_length` `=` integer-attribute
                       | `boundary_check` `=` (`true` | `false`)
    ```

    The encoding of a tensor descriptor: where the block lives
    (`memory_space`, by default `global`), how many blocks one access covers
    (`array_length`, by default 1; an integer written without a type is an
    `i64`) and whether accesses test the bounds of the block
    (`boundary_check`, by default `true`). The entries come in any order,
    each at most once; an entry left out takes its default. The printer
    writes, in the order above, the entries that are not their defaults, so
    the all-default encoding reads `#kordo.block_tdesc_attr<>`.

    ```mlir
    func.func private @encodings() attributes {
      default = #kordo.block_tdesc_attr<>,
      shared = #kordo.block_tdesc_attr<memory_space = slm, array_length = 2, boundary_check = false>,
      narrow = #kordo.block_tdesc_attr<array_length = 4 : i32>}
    ```
  }];
  let parameters = (ins
    Kordo_MemorySpaceParameter:$memory_space,
    Kordo_ArrayLengthParameter:$array_length,
    DefaultValuedParameter<"BoolAttr", "BoolAttr::get($_ctxt, true)",
        "whether accesses test the bounds of the block">:$boundary_check
  );
  let builders = [
    AttrBuilder<(ins
        CArg<"MemorySpace", "MemorySpace::Global">:$memory_space,
        CArg<"int", "1">:$array_length,
        CArg<"bool", "true">:$boundary_check), [{
      auto i64 = IntegerType::get($_ctxt, 64);
      return $_get($_ctxt, MemorySpaceAttr::get($_ctxt, memory_space),
                   IntegerAttr::get(i64, static_cast<int64_t>(array_length)),
                   BoolAttr::get($_ctxt, boundary_check));
    }]>
  ];
  let assemblyFormat = "`<` struct(params) `>`";
  let extraClassDeclaration = [{
    /// Whether the memory space is global, the array length 1 and the
    /// boundary check on, judged by value (the array length at any width).
    bool hasDefaultsOnly() const;
  }];
}

#endif // KORDO_TENSORDESCATTRS_TD
