//===- KordoSharedMemOps.cpp - shared-local-memory matrices -----*- C++ -*-===//
//
// kordo.create_mem_desc, kordo.load_matrix, kordo.store_matrix.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"
#include "KordoSupport.h"

#include "mlir/IR/Builders.h"

using namespace mlir;
using namespace mlir::kordo;
using mlir::kordo::detail::getInt64Value;

//===----------------------------------------------------------------------===//
// CreateMemDescOp
//===----------------------------------------------------------------------===//

/// The bits that `shape` holds of `elementType`: the element count times the
/// element width. Nothing for an element type without an integer or float
/// width (index, a vector), a dynamic or negative extent, or a product that
/// does not fit in 64 bits.
static std::optional<int64_t> getSizeInBits(ArrayRef<int64_t> shape,
                                            Type elementType) {
  // Only MemDescType::get can make a negative extent, which the count would
  // take as dynamic or multiply through.
  if (!elementType.isIntOrFloat() ||
      llvm::any_of(shape, [](int64_t extent) { return extent < 0; }))
    return std::nullopt;
  std::optional<int64_t> count = getStaticNumElements(shape);
  if (!count)
    return std::nullopt;
  return checkedProduct(*count, elementType.getIntOrFloatBitWidth());
}

/// Whether the memref and the descriptor cover the same bits. A side whose
/// size cannot be computed matches nothing, so it is reported, not compared.
/// Checked after the types' own constraints.
static bool haveSameSizeInBits(Type source, Type memDesc) {
  auto memrefTy = dyn_cast<MemRefType>(source);
  auto mdescTy = dyn_cast<MemDescType>(memDesc);
  if (!memrefTy || !mdescTy)
    return false;
  std::optional<int64_t> sourceBits =
      getSizeInBits(memrefTy.getShape(), memrefTy.getElementType());
  return sourceBits && sourceBits == getSizeInBits(mdescTy.getShape(),
                                                   mdescTy.getElementType());
}

//===----------------------------------------------------------------------===//
// IsValidMatrixOpParams
//===----------------------------------------------------------------------===//

/// The "block" entry of the descriptor's memory layout: absent, an array of
/// 64-bit integers (the descriptor's own block shape when non-empty), or
/// malformed.
enum class BlockEntry { None, Empty, Shape, Malformed };

static BlockEntry classifyBlockEntry(MemDescType mdescTy,
                                     SmallVectorImpl<int64_t> &block) {
  MemLayoutAttr memLayout = mdescTy.getMemLayout();
  DictionaryAttr attrs = memLayout ? memLayout.getAttrs() : DictionaryAttr();
  Attribute entry = attrs ? attrs.get("block") : Attribute();
  if (!entry)
    return BlockEntry::None;
  auto array = dyn_cast<ArrayAttr>(entry);
  if (!array)
    return BlockEntry::Malformed;
  if (array.empty())
    return BlockEntry::Empty;
  // The type gives no shape for entries that are not 64-bit integers.
  SmallVector<int64_t> shape = mdescTy.getBlockShape();
  if (shape.size() != array.size())
    return BlockEntry::Malformed;
  block.assign(shape.begin(), shape.end());
  return BlockEntry::Shape;
}

/// The checks that kordo.load_matrix and kordo.store_matrix make on their
/// data type (a vector, or null for a scalar), descriptor, flag and layout.
/// The messages carry no operation prefix. Every list is read within its
/// bounds: the layout, the block shape and the strides come from attributes
/// that nothing ties to each other's ranks.
static LogicalResult
IsValidMatrixOpParams(VectorType dataTy, MemDescType mdescTy,
                      UnitAttr subgroupBlockIo, DistributeLayoutAttr layout,
                      function_ref<InFlightDiagnostic()> emitError) {
  if (!dataTy) {
    if (subgroupBlockIo)
      return emitError()
             << "subgroup_block_io are only allowed when result is a "
                "VectorType.";
    return success();
  }

  ArrayRef<int64_t> dataShape = dataTy.getShape();
  ArrayRef<int64_t> mdescShape = mdescTy.getShape();

  // The block shape: the descriptor's own, or its shape.
  SmallVector<int64_t> ownBlock;
  BlockEntry blockEntry = BlockEntry::None;
  auto malformedEntry = [&](StringRef name) {
    return emitError() << "mem_desc's memory layout entry \"" << name
                       << "\" must be an array of 64-bit integers.";
  };
  if (subgroupBlockIo) {
    blockEntry = classifyBlockEntry(mdescTy, ownBlock);
    if (blockEntry == BlockEntry::Malformed)
      return malformedEntry("block");
  }
  ArrayRef<int64_t> blockShape = blockEntry == BlockEntry::Shape
                                     ? ArrayRef<int64_t>(ownBlock)
                                     : mdescShape;

  if (subgroupBlockIo && layout) {
    SmallVector<int64_t> laneData = layout.getEffectiveLaneDataAsInt();
    SmallVector<int64_t> laneLayout = layout.getEffectiveLaneLayoutAsInt();
    if (!laneData.empty()) {
      if (!llvm::all_of(ArrayRef<int64_t>(laneData).drop_back(),
                        [](int64_t data) { return data == 1; }))
        return emitError() << "With subgroup_block_io, accessed data must be "
                              "contiguous and coalesced.";
      // Read only when a distributed dimension needs them.
      std::optional<SmallVector<int64_t>> strides;
      for (size_t i = 0, e = laneData.size(); i < e; ++i) {
        if (i >= laneLayout.size())
          return emitError()
                 << "With subgroup_block_io, the lane layout "
                 << makeString(laneLayout) << " has no entry for dimension "
                 << i << " of the lane data " << makeString(laneData) << ".";
        if (i >= blockShape.size())
          return emitError()
                 << "With subgroup_block_io, the block shape "
                 << makeString(blockShape) << " has no entry for dimension "
                 << i << " of the lane layout " << makeString(laneLayout)
                 << ".";
        if (laneLayout[i] != blockShape[i])
          return emitError() << "With subgroup_block_io, the block shape must "
                                "match the lane layout.";
        if (laneLayout[i] == 1)
          continue;
        if (!strides) {
          ArrayAttr strideAttr = mdescTy.getStrideAttr();
          if (!strideAttr)
            return malformedEntry("stride");
          // Every entry of a present stride attribute is a 64-bit integer.
          strides.emplace();
          for (Attribute stride : strideAttr)
            strides->push_back(*getInt64Value(stride));
        }
        if (i >= strides->size())
          return emitError()
                 << "With subgroup_block_io, the strides "
                 << makeString(*strides) << " have no entry for dimension " << i
                 << " of the lane layout " << makeString(laneLayout) << ".";
        if ((*strides)[i] != 1)
          return emitError() << "With subgroup_block_io, the distributed "
                                "dimensions must be contiguous.";
      }
    }
  }

  if (layout && !kordo::detail::isDistributableShape(layout, dataShape))
    return emitError() << "Value shape is not distributable with the layout";

  if (dataShape.size() == mdescShape.size() &&
      llvm::any_of(llvm::zip_equal(dataShape, mdescShape), [](auto dims) {
        return std::get<0>(dims) > std::get<1>(dims);
      }))
    return emitError() << "data shape must not exceed mem_desc shape.";

  if (subgroupBlockIo && blockEntry != BlockEntry::Shape)
    return emitError() << "mem_desc must have block attribute when "
                          "subgroup_block_io is set.";
  return success();
}

/// The checks of both accesses: the offsets against their operands, before
/// anything pairs them, then the parameters.
template <typename OpTy>
static LogicalResult verifyMatrixAccess(OpTy op, Type dataTy) {
  if (failed(verifyOffsetOperands(op)))
    return failure();
  return IsValidMatrixOpParams(dyn_cast<VectorType>(dataTy),
                               op.getMemDescType(), op.getSubgroupBlockIoAttr(),
                               op.getLayoutAttr(),
                               [&]() { return op->emitError(); });
}

//===----------------------------------------------------------------------===//
// LoadMatrixOp
//===----------------------------------------------------------------------===//

void LoadMatrixOp::build(OpBuilder &builder, OperationState &state, Type res,
                         TypedValue<MemDescType> memDesc,
                         ArrayRef<OpFoldResult> offsets,
                         DistributeLayoutAttr layout) {
  SplitIndexList split = splitMixedValues(builder, offsets);
  build(builder, state, res, memDesc, split.dynamic, split.constant, UnitAttr(),
        layout);
}

void LoadMatrixOp::build(OpBuilder &builder, OperationState &state, Type res,
                         Value memDesc, ValueRange offsets,
                         ArrayRef<int64_t> constOffsets,
                         UnitAttr subgroupBlockIo,
                         DistributeLayoutAttr layout) {
  build(builder, state, res, memDesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), subgroupBlockIo, layout);
}

void LoadMatrixOp::build(OpBuilder &builder, OperationState &state,
                         TypeRange resultTypes, Value memDesc,
                         ValueRange offsets, ArrayRef<int64_t> constOffsets,
                         UnitAttr subgroupBlockIo,
                         DistributeLayoutAttr layout) {
  build(builder, state, resultTypes, memDesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), subgroupBlockIo, layout);
}

LogicalResult LoadMatrixOp::verify() {
  return verifyMatrixAccess(*this, getType());
}

//===----------------------------------------------------------------------===//
// StoreMatrixOp
//===----------------------------------------------------------------------===//

void StoreMatrixOp::build(OpBuilder &builder, OperationState &state, Value data,
                          TypedValue<MemDescType> memDesc,
                          ArrayRef<OpFoldResult> offsets,
                          DistributeLayoutAttr layout) {
  SplitIndexList split = splitMixedValues(builder, offsets);
  build(builder, state, data, memDesc, split.dynamic, split.constant,
        UnitAttr(), layout);
}

void StoreMatrixOp::build(OpBuilder &builder, OperationState &state, Value data,
                          Value memDesc, ValueRange offsets,
                          ArrayRef<int64_t> constOffsets,
                          UnitAttr subgroupBlockIo,
                          DistributeLayoutAttr layout) {
  build(builder, state, data, memDesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), subgroupBlockIo, layout);
}

void StoreMatrixOp::build(OpBuilder &builder, OperationState &state,
                          TypeRange resultTypes, Value data, Value memDesc,
                          ValueRange offsets, ArrayRef<int64_t> constOffsets,
                          UnitAttr subgroupBlockIo,
                          DistributeLayoutAttr layout) {
  build(builder, state, resultTypes, data, memDesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), subgroupBlockIo, layout);
}

LogicalResult StoreMatrixOp::verify() {
  return verifyMatrixAccess(*this, getData().getType());
}

//===----------------------------------------------------------------------===//
// Operand types of the accesses
//===----------------------------------------------------------------------===//

// The directives stand for `type(operands)`, whose printer would write the
// descriptor's type through the framework's path for dialect types, most of
// the cost of printing an access. They read what it reads, a list of types
// that the operands take in order, and report a count that does not match
// with the framework's own message, after the result types as it does.

/// The types of the single operands, then those of the offsets, read as
/// parseTypeList reads a list: types separated by commas, at least one. A
/// list shorter than the single operands leaves the rest null; the count is
/// then reported by parseOperandCount.
static ParseResult parseTypesInOrder(OpAsmParser &parser,
                                     ArrayRef<Type *> singles,
                                     SmallVectorImpl<Type> &offsets) {
  for (size_t i = 0;; ++i) {
    if (parser.parseType(i < singles.size() ? *singles[i]
                                            : offsets.emplace_back()))
      return failure();
    if (failed(parser.parseOptionalComma()))
      return success();
  }
}

static ParseResult parseOperandTypes(OpAsmParser &parser, Type &memDesc,
                                     SmallVectorImpl<Type> &offsets) {
  return parseTypesInOrder(parser, {&memDesc}, offsets);
}

static ParseResult parseOperandTypes(OpAsmParser &parser, Type &data,
                                     Type &memDesc,
                                     SmallVectorImpl<Type> &offsets) {
  return parseTypesInOrder(parser, {&data, &memDesc}, offsets);
}

static void printOperandTypes(OpAsmPrinter &p, Operation *op, Type memDesc,
                              TypeRange offsets) {
  printAnyType(p, op, memDesc);
  for (Type type : offsets) {
    p << ", ";
    printAnyType(p, op, type);
  }
}

static void printOperandTypes(OpAsmPrinter &p, Operation *op, Type data,
                              Type memDesc, TypeRange offsets) {
  printAnyType(p, op, data);
  p << ", ";
  printOperandTypes(p, op, memDesc, offsets);
}

/// As `type(operands)` resolves its operands: a count that does not match is
/// reported at the operation's name, before any operand is resolved.
static ParseResult
checkOperandCount(OpAsmParser &parser,
                  ArrayRef<OpAsmParser::UnresolvedOperand> singles,
                  ArrayRef<OpAsmParser::UnresolvedOperand> offsets,
                  ArrayRef<Type> singleTypes, ArrayRef<Type> offsetsTypes) {
  auto isSet = [](Type type) { return bool(type); };
  if (singles.size() + offsets.size() ==
      llvm::count_if(singleTypes, isSet) + offsetsTypes.size())
    return success();
  SmallVector<Type, 4> types(llvm::make_filter_range(singleTypes, isSet));
  llvm::append_range(types, offsetsTypes);
  SmallVector<Value> unused;
  return parser.resolveOperands(
      llvm::concat<const OpAsmParser::UnresolvedOperand>(singles, offsets),
      types, parser.getNameLoc(), unused);
}

static ParseResult
parseOperandCount(OpAsmParser &parser,
                  const OpAsmParser::UnresolvedOperand &memDesc,
                  ArrayRef<OpAsmParser::UnresolvedOperand> offsets,
                  Type memDescType, ArrayRef<Type> offsetsTypes) {
  return checkOperandCount(parser, memDesc, offsets, memDescType, offsetsTypes);
}

static ParseResult parseOperandCount(
    OpAsmParser &parser, const OpAsmParser::UnresolvedOperand &data,
    const OpAsmParser::UnresolvedOperand &memDesc,
    ArrayRef<OpAsmParser::UnresolvedOperand> offsets, Type dataType,
    Type memDescType, ArrayRef<Type> offsetsTypes) {
  OpAsmParser::UnresolvedOperand singles[] = {data, memDesc};
  Type singleTypes[] = {dataType, memDescType};
  return checkOperandCount(parser, singles, offsets, singleTypes, offsetsTypes);
}

static void printOperandCount(OpAsmPrinter &, Operation *, Value, ValueRange,
                              Type, TypeRange) {}
static void printOperandCount(OpAsmPrinter &, Operation *, Value, Value,
                              ValueRange, Type, Type, TypeRange) {}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoSharedMemOps.cpp.inc"
