//===- KordoTypes.td - Kordo types -------------------------*- tablegen -*-===//
#ifndef KORDO_TYPES_TD
#define KORDO_TYPES_TD

include "Kordo/IR/KordoAttrs.td"
include "mlir/IR/BuiltinTypeInterfaces.td"

// Types are registered in definition order: TensorDesc, Nbarrier, MemDesc.

// The summary is the text that operand and result checks print for a value
// that is not a tensor descriptor.
def Kordo_TensorDesc : Kordo_Type<"TensorDesc", "tensor_desc",
                                  [ShapedTypeInterface], "::mlir::TensorType"> {
  let summary = "TensorDesc describing regions of interested data.";
  let description = [{
    Syntax:

    ```
    tensor-desc-type ::= `!kordo.tensor_desc<` (dimension `x`)+ type (`,` attribute)* `>`
    dimension        ::= decimal-literal | `?`
    ```

    A block tensor descriptor: the shape of the block (`?` for an extent
    known at run time), its element type (an integer or float type), an
    encoding and an optional distribution layout. Each attribute after the
    element type is the encoding, a `#kordo.block_tdesc_attr<...>`, or the
    layout, a `#kordo.layout<...>` or `#kordo.slice<...>`, in any order; of
    two of one kind the last counts. Without an encoding the descriptor has
    the default one, `#kordo.block_tdesc_attr<>`, which is not printed. A
    layout has the descriptor's rank and divides its shape evenly; shared
    local memory holds 1-D blocks only.

    ```mlir
    func.func private @descriptors(
        !kordo.tensor_desc<8x16xf16>,
        !kordo.tensor_desc<?x64xf32, #kordo.block_tdesc_attr<array_length = 2>>,
        !kordo.tensor_desc<64xf32, #kordo.block_tdesc_attr<memory_space = slm>>,
        !kordo.tensor_desc<8x16xf16, #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>,
        !kordo.tensor_desc<16xf32, #kordo.block_tdesc_attr<boundary_check = false>,
                           #kordo.slice<#kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>, dims = [0]>>)
    ```
  }];
  let parameters = (ins
    ArrayRefParameter<"int64_t",
        "the extent of each dimension, `ShapedType::kDynamic` for `?`">:$shape,
    TypeParameter<"::mlir::Type", "the element type, an integer or float type">:$elementType,
    TypeParameter<"::mlir::Attribute", "the encoding, a `BlockTensorDescAttr`">:$encoding,
    TypeParameter<"::mlir::Attribute",
        "the distribution layout, a `DistributeLayoutAttr`; null for none">:$layout
  );
  // `get` never verifies, in any build; the framework's `get` asserts that
  // the type verifies. So the builders are declared below and written in
  // KordoDialect.cpp; `getChecked` verifies.
  let skipDefaultBuilders = 1;
  let genVerifyDecl = 1;
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    static TensorDescType get(::mlir::MLIRContext *context,
                              ::llvm::ArrayRef<int64_t> shape,
                              ::mlir::Type elementType,
                              ::mlir::Attribute encoding,
                              ::mlir::Attribute layout);
    static TensorDescType getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::mlir::MLIRContext *context, ::llvm::ArrayRef<int64_t> shape,
        ::mlir::Type elementType, ::mlir::Attribute encoding,
        ::mlir::Attribute layout);
    /// A descriptor with the encoding made of these values, in the element
    /// type's context.
    static TensorDescType get(::llvm::ArrayRef<int64_t> shape,
                              ::mlir::Type elementType, int array_length = 1,
                              bool boundary_check = true,
                              MemorySpace memory_space = MemorySpace::Global,
                              ::mlir::Attribute layout = ::mlir::Attribute());
    static TensorDescType getChecked(
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError,
        ::llvm::ArrayRef<int64_t> shape, ::mlir::Type elementType,
        int array_length = 1, bool boundary_check = true,
        MemorySpace memory_space = MemorySpace::Global,
        ::mlir::Attribute layout = ::mlir::Attribute());

    // The tensor base class answers these for builtin tensors only; route
    // them to this type's own shape and element type.
    using ::mlir::ShapedType::Trait<TensorDescType>::getElementTypeBitWidth;
    using ::mlir::ShapedType::Trait<TensorDescType>::getRank;
    using ::mlir::ShapedType::Trait<TensorDescType>::getNumElements;
    using ::mlir::ShapedType::Trait<TensorDescType>::isDynamicDim;
    using ::mlir::ShapedType::Trait<TensorDescType>::hasStaticShape;
    using ::mlir::ShapedType::Trait<TensorDescType>::getNumDynamicDims;
    using ::mlir::ShapedType::Trait<TensorDescType>::getDimSize;
    using ::mlir::ShapedType::Trait<TensorDescType>::getDynamicDimIndex;

    /// A descriptor with the given shape (or this one's) and element type,
    /// keeping the encoding and the layout.
    TensorDescType cloneWith(std::optional<::llvm::ArrayRef<int64_t>> shape,
                             ::mlir::Type elementType) const;
    TensorDescType clone(::llvm::ArrayRef<int64_t> shape,
                         ::mlir::Type elementType) const {
      return cloneWith(shape, elementType);
    }
    TensorDescType clone(::llvm::ArrayRef<int64_t> shape) const {
      return cloneWith(shape, getElementType());
    }
    TensorDescType clone(::mlir::Type elementType) const {
      return cloneWith(std::nullopt, elementType);
    }

    /// The layout as a distribution layout; null when there is none or it
    /// is of another kind.
    DistributeLayoutAttr getLayoutAttr() const;
  }];
}

def Kordo_Nbarrier : Kordo_Type<"Nbarrier", "nbarrier"> {
  let summary = "A type representing a named barrier.";
  let description = [{
    Syntax:

    ```
    nbarrier-type ::= `!kordo.nbarrier`
    ```

    A named barrier of the workgroup, as created by `kordo.init_nbarrier`
    and signalled and awaited by `kordo.nbarrier_arrive` and
    `kordo.nbarrier_wait`. The type has no parameters.

    ```mlir
    func.func private @barrier(!kordo.nbarrier) -> !kordo.nbarrier
    ```
  }];
  // The type has no parameters; a parser of its own rejects a parameter
  // list with a message that says so, rather than the dialect's generic
  // one about text after the body.
  let hasCustomAssemblyFormat = 1;
}

def Kordo_MemDesc : Kordo_Type<"MemDesc", "mem_desc", [ShapedTypeInterface]> {
  let summary = "MemDesc describing the data in SLM";
  let description = [{
    Syntax:

    ```
    mem-desc-type ::= `!kordo.mem_desc<` (decimal-literal `x`)* type (`,` mem-layout-attr)? `>`
    ```

    A matrix held in shared local memory: its static shape, its element type
    and an optional `#kordo.mem_layout<...>` with the strides of the
    dimensions and, for a blocked layout, the block shape. Without one, the
    strides are `shape[1], ..., shape[rank - 1], 1` (row by row, for a
    matrix) and there is no blocking.

    ```mlir
    func.func private @matrices(
        !kordo.mem_desc<32x64xf16>,
        !kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], stride = [1, 32]>>)
    ```
  }];
  let parameters = (ins
    ArrayRefParameter<"int64_t", "the static extent of each dimension">:$shape,
    TypeParameter<"::mlir::Type", "the element type">:$elementType,
    OptionalParameter<"MemLayoutAttr",
        "the storage layout; null for the default strides">:$mem_layout
  );
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    bool hasRank() const { return true; }

    /// A descriptor with the given shape (or this one's) and element type,
    /// keeping the memory layout.
    MemDescType cloneWith(std::optional<::llvm::ArrayRef<int64_t>> shape,
                          ::mlir::Type elementType) const;

    /// The element strides: the layout's "stride" entry, or the default of
    /// shape[1], ..., shape[rank - 1] followed by 1 (empty for rank 0).
    /// Null when the entry is not an array of integers that fit in 64 bits.
    ::mlir::ArrayAttr getStrideAttr() const;

    /// The block shape: the integers of a non-empty "block" entry, else the
    /// shape. Empty when the entry is not an array of integers that fit in
    /// 64 bits.
    ::llvm::SmallVector<int64_t> getBlockShape() const;

    /// The strides of the blocked layout: the block strides of every
    /// dimension followed by the strides inside a block. Empty when the
    /// strides or the block shape are unusable (wrong count, a zero stride,
    /// a block entry that is not positive, or overflow).
    ::llvm::SmallVector<int64_t> getStrideShape() const;

    /// Emits the index arithmetic for the linear element offset of `offsets`
    /// (one per dimension). Returns a null value, and emits nothing, when the
    /// offsets do not match the rank or the layout is unusable.
    ::mlir::Value getLinearOffsets(::mlir::OpBuilder &builder,
                                   ::mlir::Location loc,
                                   ::llvm::ArrayRef<::mlir::OpFoldResult> offsets);
  }];
}

#endif // KORDO_TYPES_TD
