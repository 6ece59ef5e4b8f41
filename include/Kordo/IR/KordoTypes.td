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
    A block tensor descriptor: the shape of the block (dynamic extents
    allowed), its element type, an encoding (a `BlockTensorDescAttr`) and an
    optional distribution layout. The encoding is printed only when it is not
    the default one, for example
    `!kordo.tensor_desc<8x16xf16, #kordo.block_tdesc_attr<memory_space = slm>,
    #kordo.layout<lane_layout = [1, 16], lane_data = [1, 1]>>`.
  }];
  let parameters = (ins
    ArrayRefParameter<"int64_t">:$shape,
    "::mlir::Type":$elementType,
    "::mlir::Attribute":$encoding,
    "::mlir::Attribute":$layout
  );
  let builders = [
    TypeBuilderWithInferredContext<(ins
        "::llvm::ArrayRef<int64_t>":$shape,
        "::mlir::Type":$elementType,
        CArg<"int", "1">:$array_length,
        CArg<"bool", "true">:$boundary_check,
        CArg<"MemorySpace", "MemorySpace::Global">:$memory_space,
        CArg<"::mlir::Attribute", "::mlir::Attribute()">:$layout), [{
      ::mlir::MLIRContext *context = elementType.getContext();
      auto encoding = BlockTensorDescAttr::get(context, memory_space,
                                               array_length, boundary_check);
      return $_get(context, shape, elementType, encoding, layout);
    }]>
  ];
  let genVerifyDecl = 1;
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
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
    A named barrier of the workgroup, as created by `kordo.init_nbarrier`
    and signalled and awaited by `kordo.nbarrier_arrive` and
    `kordo.nbarrier_wait`. The type has no parameters.

        !kordo.nbarrier
  }];
  // The type has no parameters; a parser of its own rejects a parameter
  // list with a message that says so, rather than the dialect's generic
  // one about text after the body.
  let hasCustomAssemblyFormat = 1;
}

def Kordo_MemDesc : Kordo_Type<"MemDesc", "mem_desc", [ShapedTypeInterface]> {
  let summary = "MemDesc describing the data in SLM";
  let description = [{
    A matrix held in shared local memory: its static shape, its element type
    and an optional `MemLayoutAttr` with the strides of the dimensions and,
    for a blocked layout, the block shape, for example
    `!kordo.mem_desc<32x64xf16, #kordo.mem_layout<block = [16, 16], stride = [1, 32]>>`.
  }];
  let parameters = (ins
    ArrayRefParameter<"int64_t">:$shape,
    "::mlir::Type":$elementType,
    OptionalParameter<"MemLayoutAttr">:$mem_layout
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
