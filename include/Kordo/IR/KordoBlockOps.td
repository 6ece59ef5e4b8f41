//===- KordoBlockOps.td - block-descriptor ops -------------*- tablegen -*-===//
//
// kordo.create_nd_tdesc, kordo.load_nd, kordo.store_nd, kordo.prefetch_nd:
// block tensor descriptors and the loads, stores and prefetches through them.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_BLOCKOPS_TD
#define KORDO_BLOCKOPS_TD

include "Kordo/IR/KordoOpBase.td"


// AllElementTypesMatch<["value", "TensorDesc"]>, message and all, testing the
// two element types directly: the checks of the operands and the result,
// which run first, have made them a vector and a descriptor, so the generic
// shaped-type look-ups it makes (four interface queries) are not needed.
def Kordo_ValueAndDescElementsMatch : PredOpTrait<
    "all of {value, TensorDesc} have same element type",
    CPred<"::llvm::cast<::mlir::VectorType>($value.getType())"
          ".getElementType() == ::llvm::cast<::mlir::kordo::TensorDescType>("
          "$TensorDesc.getType()).getElementType()">>;

// The source of a descriptor: a ranked memref of one of the element types, or
// a raw address.
def KordoOps_SourceType : AnyTypeOf<[
    Non0RankedMemRefOf<Kordo_ElementTypes>, UI64, UI32, I64, I32]>;

def Kordo_CreateNdDescOp : Kordo_Op<"create_nd_tdesc", [
    AttrSizedOperandSegments, Pure,
    DeclareOpInterfaceMethods<ViewLikeOpInterface>]> {
  let summary = "Create a block tensor descriptor";
  let description = [{
    Syntax:

    ```
    operation ::= `kordo.create_nd_tdesc` $source
                  (`,` `shape` `:` custom<DynamicIndexList>($shape, $const_shape)
                   `,` `strides` `:` custom<DynamicIndexList>($strides, $const_strides))?
                  attr-dict `:` type($source) `->` type($TensorDesc)
    ```

    Describes a rectangular region of memory, given by a memref or an integer
    address, with its sizes and strides. The two lists are written in
    brackets, each entry a constant or an `index` value (kept as
    `const_shape` / `const_strides`, with the dynamic sentinel where a value
    stands). For a memref source without the lists the memref's own shape
    and strides are used; an address needs them.

    The verifier requires that:

    - the two lists come together, with one `index` value per dynamic
      entry; a memref with a dynamic size or stride, or with a layout that
      has no strided form, needs them;
    - shape and strides have one rank, and the descriptor's rank is at most
      that rank;
    - the descriptor's memory space is the source's, compared as numbers
      (`global` 0, `slm` 3): the memref's integer memory space or
      `#kordo<memory_space ...>`, otherwise 0, as for an address;
    - the descriptor's element type is the memref's.

    ```mlir
    func.func @descriptors(%m: memref<24x32xf32>, %a: ui64, %h: index) {
      %d = kordo.create_nd_tdesc %m : memref<24x32xf32> -> !kordo.tensor_desc<8x16xf32>
      %e = kordo.create_nd_tdesc %a, shape : [%h, 32], strides : [32, 1]
             : ui64 -> !kordo.tensor_desc<8x16xf32>
      return
    }
    ```
  }];

  let arguments = (ins KordoOps_SourceType:$source,
                       Variadic<Index>:$shape,
                       Variadic<Index>:$strides,
                       OptionalAttr<DenseI64ArrayAttr>:$const_shape,
                       OptionalAttr<DenseI64ArrayAttr>:$const_strides);
  let results = (outs Kordo_TensorDesc:$TensorDesc);

  let customBuilders = [
    OpBuilder<(ins "::mlir::Type":$tdesc,
                   "::mlir::TypedValue<::mlir::MemRefType>":$source)>,
    OpBuilder<(ins "::mlir::Type":$tdesc, "::mlir::Value":$source,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$shape,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$strides)>
  ];

  let extraClassDeclaration = [{
    /// The sizes and strides, each a constant index attribute or an operand.
    ::llvm::SmallVector<::mlir::OpFoldResult> getMixedSizes();
    ::llvm::SmallVector<::mlir::OpFoldResult> getMixedStrides();

    /// Converts the operand counts of a property dictionary. Being a member,
    /// it is found before the framework's converter by the generated
    /// conversion; it adds the property's name in front of the framework's
    /// messages.
    static ::llvm::LogicalResult convertFromAttribute(
        std::array<int32_t, 3> &storage, ::mlir::Attribute attr,
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError);
  }];

  // Hand-written: the source and result types are read as any types, so that
  // the verifier reports wrong ones, and a size or stride list that comes
  // without the other is printed in the attribute dictionary, not dropped.
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
}

// The members the three descriptor accesses share: the mixed offsets, the
// anchor layout held in `layout`, and the reading and printing of their
// property dictionary.
class Kordo_DescAccessOp<string mnemonic, list<Trait> traits = []>
    : Kordo_Op<mnemonic,
               traits # [DeclareOpInterfaceMethods<Kordo_AnchorLayoutInterface>]> {
  let extraClassDeclaration = !strconcat([{
    ::mlir::kordo::TensorDescType getTensorDescType() {
      return getTensorDesc().getType();
    }
    ::llvm::SmallVector<::mlir::OpFoldResult> getMixedOffsets();
  }], Kordo_LenientPropertiesDecl);

  let extraClassDefinition = !strconcat(Kordo_LayoutAnchorDef,
                                        Kordo_MixedOffsetsDef, [{
    ::mlir::ParseResult $cppClass::parseProperties(
        ::mlir::OpAsmParser &parser, ::mlir::OperationState &result) {
      return parseCheckedPropertiesBesideOffsets<$cppClass>(parser, result);
    }

    void $cppClass::printProperties(
        ::mlir::MLIRContext *ctx, ::mlir::OpAsmPrinter &p,
        const Properties &prop,
        ::mlir::ArrayRef<::llvm::StringRef> elidedProps) {
      // The common case, at once: only the offsets, which the printer elides.
      Properties offsetsOnly;
      offsetsOnly.const_offsets = prop.const_offsets;
      if (prop == offsetsOnly &&
          ::llvm::is_contained(elidedProps, ::llvm::StringRef("const_offsets")))
        return;
      printPropertyEntries<$cppClass>(ctx, p, prop, elidedProps);
    }
  }]);
}

def Kordo_LoadNdOp : Kordo_DescAccessOp<"load_nd", [
    Kordo_ValueAndDescElementsMatch,
    MemoryEffects<[MemRead]>]> {
  let summary = "Load a block of memory through a tensor descriptor";
  let description = [{
    Reads the block that `TensorDesc` describes, at the given offsets, into a
    vector. The value has the descriptor's shape after the optional
    transposition, packing and array length, or, in per-lane code, holds an
    even share of the block's elements as a 1-D vector.

    The offsets are written in brackets right after the descriptor, each a
    constant or an `index` value; the properties (`packed`, `transpose`,
    the cache hints, `layout`) go in the property dictionary `<{...}>`,
    where a key that names no property is dropped without a message.

    The verifier requires the cache hints of a read, one offset per
    dimension of the descriptor and a `layout` that divides the descriptor's
    shape evenly. A 1-D value with fewer elements than the descriptor's
    blocks hold is the per-lane form: its element count divides theirs and
    the descriptor has no layout; the offsets' count and the layout are then
    not checked. Otherwise the value's shape is the descriptor's, permuted
    by `transpose`; with `packed`, the first dimension divided by the
    value's innermost extent, which is appended; with an array length L, L
    times the first dimension, or L in front. A `transpose` that is not a
    permutation of the dimensions, or `packed` on a descriptor that is not
    2-D, only warns and is ignored.

    ```mlir
    func.func @load(%td: !kordo.tensor_desc<8x16xf16>, %i: index)
        -> (vector<8x16xf16>, vector<8xf16>) {
      %v = kordo.load_nd %td[%i, 0] <{l1_hint = #kordo.cache_hint<cached>}>
             : !kordo.tensor_desc<8x16xf16> -> vector<8x16xf16>
      // Per-lane code: the lane holds 8 of the block's 128 elements.
      %w = kordo.load_nd %td[0, 0] : !kordo.tensor_desc<8x16xf16> -> vector<8xf16>
      return %v, %w : vector<8x16xf16>, vector<8xf16>
    }
    ```
  }];

  let arguments = (ins Kordo_TensorDesc:$TensorDesc,
                       Variadic<Index>:$offsets,
                       DenseI64ArrayAttr:$const_offsets,
                       UnitAttr:$packed,
                       OptionalAttr<DenseI64ArrayAttr>:$transpose,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);
  let results = (outs Kordo_ValueType:$value);

  let customBuilders = [
    OpBuilder<(ins "::mlir::Type":$value, "::mlir::Value":$TensorDesc,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::UnitAttr":$packed,
                   "::mlir::DenseI64ArrayAttr":$transpose,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    // The generated forms with integer offsets take `packed` as a bool; these
    // keep it an attribute, like every other optional property.
    OpBuilder<(ins "::mlir::Type":$value, "::mlir::Value":$TensorDesc,
                   "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$packed,
                   "::mlir::DenseI64ArrayAttr":$transpose,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>,
    OpBuilder<(ins "::mlir::TypeRange":$resultTypes,
                   "::mlir::Value":$TensorDesc,
                   "::mlir::ValueRange":$offsets,
                   "::llvm::ArrayRef<int64_t>":$const_offsets,
                   "::mlir::UnitAttr":$packed,
                   "::mlir::DenseI64ArrayAttr":$transpose,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>
  ];

  let assemblyFormat = [{
    $TensorDesc `` custom<OffsetList>($offsets, $const_offsets) prop-dict
    attr-dict `:` custom<AnyType>(type($TensorDesc)) `->` type($value)
  }];
  let hasVerifier = 1;
}

def Kordo_StoreNdOp : Kordo_DescAccessOp<"store_nd", [
    Kordo_ValueAndDescElementsMatch,
    MemoryEffects<[MemWrite]>]> {
  let summary = "Store a vector into a block of memory through a tensor descriptor";
  let description = [{
    Writes `value` into the block that `TensorDesc` describes, at the given
    offsets. The value has the descriptor's shape or, in per-lane code, holds
    an even share of the block's elements as a 1-D vector. Offsets and
    properties are written as for `kordo.load_nd`.

    The verifier requires the cache hints of a write, a descriptor of array
    length 1, one offset per dimension of the descriptor and a `layout` that
    divides the descriptor's shape evenly. A 1-D value with fewer elements
    than the block is the per-lane form: its element count divides the
    block's and the descriptor has no layout; the offsets' count and the
    layout are then not checked.

    ```mlir
    func.func @store(%v: vector<8x16xf16>, %td: !kordo.tensor_desc<8x16xf16>, %j: index) {
      kordo.store_nd %v, %td[0, %j] <{l1_hint = #kordo.cache_hint<write_back>}>
        : vector<8x16xf16>, !kordo.tensor_desc<8x16xf16>
      return
    }
    ```
  }];

  let arguments = (ins Kordo_ValueType:$value,
                       Kordo_TensorDesc:$TensorDesc,
                       Variadic<Index>:$offsets,
                       DenseI64ArrayAttr:$const_offsets,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);

  let customBuilders = [
    OpBuilder<(ins "::mlir::Value":$value, "::mlir::Value":$TensorDesc,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>
  ];

  let assemblyFormat = [{
    $value `,` $TensorDesc `` custom<OffsetList>($offsets, $const_offsets)
    prop-dict attr-dict `:` type($value) `,`
    custom<AnyType>(type($TensorDesc))
  }];
  let hasVerifier = 1;
}

// No memory-effect interface: the framework assumes any effect.
def Kordo_PrefetchNdOp : Kordo_DescAccessOp<"prefetch_nd"> {
  let summary = "Prefetch a block of memory through a tensor descriptor";
  let description = [{
    Asks for the block that `TensorDesc` describes, at the given offsets, to
    be brought into the caches. Offsets and properties are written as for
    `kordo.load_nd`. The verifier requires the cache hints of a read, one
    offset per dimension of the descriptor and a `layout` that divides the
    descriptor's shape evenly.

    ```mlir
    func.func @prefetch(%td: !kordo.tensor_desc<8x16xf16>, %j: index) {
      kordo.prefetch_nd %td[0, %j] <{l1_hint = #kordo.cache_hint<cached>}>
        : !kordo.tensor_desc<8x16xf16>
      return
    }
    ```
  }];

  let arguments = (ins Kordo_TensorDesc:$TensorDesc,
                       Variadic<Index>:$offsets,
                       DenseI64ArrayAttr:$const_offsets,
                       OptionalAttr<Kordo_CacheHintAttr>:$l1_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l2_hint,
                       OptionalAttr<Kordo_CacheHintAttr>:$l3_hint,
                       OptionalAttr<Kordo_DistributeLayoutAttr>:$layout);

  let customBuilders = [
    OpBuilder<(ins "::mlir::Value":$TensorDesc,
                   "::llvm::ArrayRef<::mlir::OpFoldResult>":$offsets,
                   "::mlir::kordo::CachePolicyAttr":$l1_hint,
                   "::mlir::kordo::CachePolicyAttr":$l2_hint,
                   "::mlir::kordo::CachePolicyAttr":$l3_hint,
                   "::mlir::kordo::DistributeLayoutAttr":$layout)>
  ];

  let assemblyFormat = [{
    $TensorDesc `` custom<OffsetList>($offsets, $const_offsets) prop-dict
    attr-dict `:` custom<AnyType>(type($TensorDesc))
  }];
  let hasVerifier = 1;
}

#endif // KORDO_BLOCKOPS_TD
