//===- KordoBlockOps.cpp - block-descriptor operations ----------*- C++ -*-===//
//
// kordo.create_nd_tdesc, kordo.load_nd, kordo.store_nd, kordo.prefetch_nd.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"
#include "KordoSupport.h"

#include "mlir/Dialect/Utils/IndexingUtils.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// Helpers of the descriptor accesses
//===----------------------------------------------------------------------===//

using mlir::kordo::detail::getInt64Value;

/// The array length of a descriptor: 1 without a block encoding, nothing when
/// the value does not fit in 64 bits.
static std::optional<int64_t> getArrayLength(TensorDescType type) {
  // Most descriptors have the default encoding, which needs no reading.
  Attribute defaultEncoding =
      static_cast<const KordoDialect &>(type.getDialect()).getDefaultEncoding();
  if (type.getEncoding() == defaultEncoding)
    return 1;
  auto encoding = dyn_cast_if_present<BlockTensorDescAttr>(type.getEncoding());
  if (!encoding || !encoding.getArrayLength())
    return 1;
  return getInt64Value(encoding.getArrayLength());
}

/// The checks every descriptor access makes first: its offsets against their
/// operands, then its cache hints.
template <typename OpTy>
static LogicalResult verifyOffsetsAndHints(OpTy op,
                                           bool (*isValid)(CachePolicyAttr)) {
  if (failed(verifyOffsetOperands(op)))
    return failure();
  return verifyHints(op, op.getL1HintAttr(), op.getL2HintAttr(),
                     op.getL3HintAttr(), isValid);
}

/// The per-lane form of a load or store: a 1-D value holding fewer than the
/// block's `total` elements, which must be an even share of them. Nothing
/// when the value is not of that form. `valueName` starts the message.
static std::optional<LogicalResult>
verifyPerLaneShare(Operation *op, TensorDescType tdescTy,
                   std::optional<int64_t> total, ArrayRef<int64_t> valueShape,
                   StringRef valueName) {
  if (valueShape.size() != 1)
    return std::nullopt;
  std::optional<int64_t> valueElems = getStaticNumElements(valueShape);
  if (!total || !valueElems || *valueElems <= 0 || *valueElems >= *total)
    return std::nullopt;
  if (tdescTy.getLayoutAttr())
    return op->emitOpError("TensorDesc doesn't need LayoutAttr for SIMT code");
  if (*total % *valueElems == 0)
    return success();
  return op->emitOpError()
         << valueName << " shape " << makeString(valueShape)
         << " is not a valid distribution for tensor descriptor " << tdescTy;
}

// The accesses' members that use the common helpers are defined once, for all
// three, by `Kordo_DescAccessOp` in KordoBlockOps.td.

//===----------------------------------------------------------------------===//
// CreateNdDescOp
//===----------------------------------------------------------------------===//

void CreateNdDescOp::build(OpBuilder &builder, OperationState &state,
                           Type tdesc, TypedValue<MemRefType> source) {
  build(builder, state, tdesc, source, ValueRange(), ValueRange(),
        DenseI64ArrayAttr(), DenseI64ArrayAttr());
}

void CreateNdDescOp::build(OpBuilder &builder, OperationState &state,
                           Type tdesc, Value source,
                           ArrayRef<OpFoldResult> shape,
                           ArrayRef<OpFoldResult> strides) {
  SplitIndexList sizes = splitMixedValues(builder, shape);
  SplitIndexList strideList = splitMixedValues(builder, strides);
  DenseI64ArrayAttr constShape = sizes.constant;
  DenseI64ArrayAttr constStrides = strideList.constant;

  // The lists are left out when they only restate the memref.
  if (auto memref = dyn_cast<MemRefType>(source.getType())) {
    SmallVector<int64_t> memrefStrides;
    int64_t offset;
    if (sizes.dynamic.empty() && strideList.dynamic.empty() &&
        succeeded(memref.getStridesAndOffset(memrefStrides, offset)) &&
        constShape.asArrayRef() == memref.getShape() &&
        constStrides.asArrayRef() == ArrayRef<int64_t>(memrefStrides)) {
      constShape = {};
      constStrides = {};
    }
  }
  build(builder, state, tdesc, source, sizes.dynamic, strideList.dynamic,
        constShape, constStrides);
}

LogicalResult CreateNdDescOp::convertFromAttribute(
    std::array<int32_t, 3> &storage, Attribute attr,
    function_ref<InFlightDiagnostic()> emitError) {
  return convertSegmentSizes(storage, attr, emitError);
}

/// The static sizes: the list, else the memref's shape, else none.
static SmallVector<int64_t> getStaticSizes(CreateNdDescOp op) {
  if (std::optional<ArrayRef<int64_t>> list = op.getConstShape())
    return SmallVector<int64_t>(*list);
  if (auto memref = dyn_cast<MemRefType>(op.getSource().getType()))
    return SmallVector<int64_t>(memref.getShape());
  return {};
}

/// The strides of an identity layout over `shape`, as the framework derives
/// them: each is the product of the sizes inside it, and a dynamic or
/// non-positive size makes every stride outside it dynamic. Computed here
/// because the framework builds and walks an affine expression for it,
/// which was most of the cost of verifying the operation. Nothing when a
/// product overflows; the framework's answer is taken then.
static std::optional<SmallVector<int64_t>>
getRowMajorStrides(ArrayRef<int64_t> shape) {
  SmallVector<int64_t> strides(shape.size());
  int64_t running = 1;
  bool dynamic = false;
  for (size_t i = shape.size(); i-- > 0;) {
    strides[i] = dynamic ? ShapedType::kDynamic : running;
    if (i == 0 || dynamic)
      continue;
    if (shape[i] <= 0) {
      dynamic = true;
      continue;
    }
    std::optional<int64_t> product = checkedProduct(running, shape[i]);
    if (!product)
      return std::nullopt;
    running = *product;
  }
  return strides;
}

/// The static strides: the list, else the memref's strides, else none. Fails
/// for a memref whose layout has no strided form.
static FailureOr<SmallVector<int64_t>> getStaticStrides(CreateNdDescOp op) {
  if (std::optional<ArrayRef<int64_t>> list = op.getConstStrides())
    return SmallVector<int64_t>(*list);
  if (auto memref = dyn_cast<MemRefType>(op.getSource().getType())) {
    if (memref.getLayout().isIdentity())
      if (std::optional<SmallVector<int64_t>> strides =
              getRowMajorStrides(memref.getShape()))
        return *strides;
    SmallVector<int64_t> strides;
    int64_t offset;
    if (failed(memref.getStridesAndOffset(strides, offset)))
      return failure();
    return strides;
  }
  return SmallVector<int64_t>();
}

SmallVector<OpFoldResult> CreateNdDescOp::getMixedSizes() {
  return getMixedValuesSafe(getStaticSizes(*this), getShape(), getContext());
}

SmallVector<OpFoldResult> CreateNdDescOp::getMixedStrides() {
  FailureOr<SmallVector<int64_t>> strides = getStaticStrides(*this);
  if (failed(strides))
    return {};
  return getMixedValuesSafe(*strides, getStrides(), getContext());
}

Value CreateNdDescOp::getViewSource() { return getSource(); }

/// The memory space of a memref as a number; 0 without one or for an
/// attribute that names no number. Nothing when an integer space does not fit
/// in 64 bits.
static std::optional<int64_t> getMemorySpaceNumber(Attribute space) {
  if (auto intAttr = dyn_cast_if_present<IntegerAttr>(space))
    return getInt64Value(intAttr);
  if (auto spaceAttr = dyn_cast_if_present<MemorySpaceAttr>(space))
    return static_cast<int64_t>(spaceAttr.getValue());
  return 0;
}

LogicalResult CreateNdDescOp::verify() {
  // Everything below reads the source as the one operand of its group.
  if (failed(verifySingleOperandGroups(*this,
                                       getProperties().operandSegmentSizes, 1)))
    return failure();

  std::optional<ArrayRef<int64_t>> constShape = getConstShape();
  std::optional<ArrayRef<int64_t>> constStrides = getConstStrides();
  if (constShape.has_value() != constStrides.has_value())
    return emitOpError(
        "Expecting const_shape and const_strides to be both present or both "
        "absent.");

  auto memrefTy = dyn_cast<MemRefType>(getSource().getType());
  FailureOr<SmallVector<int64_t>> staticStrides = getStaticStrides(*this);
  if (failed(staticStrides))
    return emitOpError("Expecting the shape and strides for a memref source "
                       "whose layout has no strided form.");
  SmallVector<int64_t> staticSizes = getStaticSizes(*this);
  if (failed(verifyDynamicEntries(*this, staticSizes,
                                  constShape || !memrefTy
                                      ? "dynamic entries of `const_shape`"
                                      : "dynamic sizes of the memref source",
                                  "shape", getShape().size())) ||
      failed(verifyDynamicEntries(*this, *staticStrides,
                                  constStrides || !memrefTy
                                      ? "dynamic entries of `const_strides`"
                                      : "dynamic strides of the memref source",
                                  "strides", getStrides().size())))
    return failure();

  // The mixed lists have one entry per static entry: counted without
  // building them.
  size_t rank = staticSizes.size();
  size_t stridesRank = staticStrides->size();
  TensorDescType tdescTy = getType();

  // Memory spaces, compared as full 64-bit numbers.
  std::optional<int64_t> sourceSpace = 0;
  if (memrefTy)
    sourceSpace = getMemorySpaceNumber(memrefTy.getMemorySpace());
  int64_t tdescSpace = 0;
  if (auto encoding =
          dyn_cast_if_present<BlockTensorDescAttr>(tdescTy.getEncoding()))
    if (MemorySpaceAttr space = encoding.getMemorySpace())
      tdescSpace = static_cast<int64_t>(space.getValue());
  if (sourceSpace != tdescSpace) {
    InFlightDiagnostic diag = emitOpError("Memory space mismatch.")
                              << " Source: ";
    if (sourceSpace)
      diag << static_cast<uint64_t>(*sourceSpace);
    else
      diag << llvm::toString(
          cast<IntegerAttr>(memrefTy.getMemorySpace()).getValue(), 10,
          /*Signed=*/false);
    return diag << ", TensorDesc: " << static_cast<uint64_t>(tdescSpace);
  }

  bool elementTypeDiffers =
      memrefTy && memrefTy.getElementType() != tdescTy.getElementType();

  if (isa<IntegerType>(getSource().getType()) &&
      (stridesRank == 0 || rank == 0))
    return emitOpError(
        "expecting strides and shape to be present for integer source.");

  if (rank != stridesRank)
    return emitOpError("Expecting the rank of shape, strides, and source (if "
                       "source is a memref) should match with each other.");

  if (static_cast<size_t>(tdescTy.getRank()) > rank)
    return emitOpError("Expecting the TensorDesc rank is not greater than the "
                       "ranks of shape, strides or the memref source.");

  if (elementTypeDiffers)
    return emitOpError("TensorDesc should have the same element type with the "
                       "source if it is a memref.\n");
  return success();
}

ParseResult CreateNdDescOp::parse(OpAsmParser &parser, OperationState &result) {
  OpAsmParser::UnresolvedOperand source;
  SmallVector<OpAsmParser::UnresolvedOperand> shape, strides;
  DenseI64ArrayAttr constShape, constStrides;
  SMLoc sourceLoc = parser.getCurrentLocation();
  if (parser.parseOperand(source))
    return failure();
  bool hasLists = succeeded(parser.parseOptionalComma());
  if (hasLists && (parser.parseKeyword("shape") || parser.parseColon() ||
                   parseDynamicIndexList(parser, shape, constShape) ||
                   parser.parseComma() || parser.parseKeyword("strides") ||
                   parser.parseColon() ||
                   parseDynamicIndexList(parser, strides, constStrides)))
    return failure();
  if (parseAttrDictAndCheck<CreateNdDescOp>(parser, result))
    return failure();
  Type sourceTy, tdescTy;
  if (parser.parseColon() || parser.parseType(sourceTy) ||
      parser.parseArrow() || parser.parseType(tdescTy))
    return failure();

  Properties &props = result.getOrAddProperties<Properties>();
  if (hasLists) {
    props.const_shape = constShape;
    props.const_strides = constStrides;
  }
  props.operandSegmentSizes = {1, static_cast<int32_t>(shape.size()),
                               static_cast<int32_t>(strides.size())};
  result.addTypes(tdescTy);
  Type indexTy = parser.getBuilder().getIndexType();
  if (parser.resolveOperands({source}, {sourceTy}, sourceLoc,
                             result.operands) ||
      parser.resolveOperands(shape, indexTy, result.operands) ||
      parser.resolveOperands(strides, indexTy, result.operands))
    return failure();
  return success();
}

void CreateNdDescOp::print(OpAsmPrinter &p) {
  p << ' ' << getSource();
  // The group needs both lists; a list given alone goes to the attribute
  // dictionary so that it survives the round trip (the verifier rejects it).
  DenseI64ArrayAttr constShape = getConstShapeAttr();
  DenseI64ArrayAttr constStrides = getConstStridesAttr();
  bool printGroup = constShape && constStrides;
  SmallVector<int64_t> sizes, strides;
  if (printGroup) {
    sizes.assign(constShape.asArrayRef().begin(),
                 constShape.asArrayRef().end());
    strides.assign(constStrides.asArrayRef().begin(),
                   constStrides.asArrayRef().end());
  } else if (!constShape && !constStrides &&
             isa<MemRefType>(getSource().getType()) &&
             (!getShape().empty() || !getStrides().empty())) {
    // Operands for the dynamic sizes or strides of a memref, given without
    // the lists: the lists that the memref implies carry them, so that they
    // are not lost.
    FailureOr<SmallVector<int64_t>> memrefStrides = getStaticStrides(*this);
    if (succeeded(memrefStrides)) {
      printGroup = true;
      sizes = getStaticSizes(*this);
      strides = std::move(*memrefStrides);
    }
  }
  if (printGroup) {
    p << ", shape : ";
    printIndexList(p, *this, getShape(), sizes);
    p << ", strides : ";
    printIndexList(p, *this, getStrides(), strides);
  }
  SmallVector<NamedAttribute> attrs =
      llvm::to_vector((*this)->getDiscardableAttrs());
  if (!printGroup) {
    if (constShape)
      attrs.push_back(NamedAttribute(getConstShapeAttrName(), constShape));
    if (constStrides)
      attrs.push_back(NamedAttribute(getConstStridesAttrName(), constStrides));
  }
  p.printOptionalAttrDict(attrs, {"operandSegmentSizes"});
  p << " : " << getSource().getType() << " -> ";
  printAnyType(p, *this, (*this)->getResult(0).getType());
}

//===----------------------------------------------------------------------===//
// LoadNdOp
//===----------------------------------------------------------------------===//

void LoadNdOp::build(OpBuilder &builder, OperationState &state, Type value,
                     Value tdesc, ArrayRef<OpFoldResult> offsets,
                     UnitAttr packed, DenseI64ArrayAttr transpose,
                     CachePolicyAttr l1Hint, CachePolicyAttr l2Hint,
                     CachePolicyAttr l3Hint, DistributeLayoutAttr layout) {
  SplitIndexList split = splitMixedValues(builder, offsets);
  build(builder, state, value, tdesc, split.dynamic, split.constant, packed,
        transpose, l1Hint, l2Hint, l3Hint, layout);
}

void LoadNdOp::build(OpBuilder &builder, OperationState &state, Type value,
                     Value tdesc, ValueRange offsets,
                     ArrayRef<int64_t> constOffsets, UnitAttr packed,
                     DenseI64ArrayAttr transpose, CachePolicyAttr l1Hint,
                     CachePolicyAttr l2Hint, CachePolicyAttr l3Hint,
                     DistributeLayoutAttr layout) {
  build(builder, state, value, tdesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), packed, transpose, l1Hint,
        l2Hint, l3Hint, layout);
}

void LoadNdOp::build(OpBuilder &builder, OperationState &state,
                     TypeRange resultTypes, Value tdesc, ValueRange offsets,
                     ArrayRef<int64_t> constOffsets, UnitAttr packed,
                     DenseI64ArrayAttr transpose, CachePolicyAttr l1Hint,
                     CachePolicyAttr l2Hint, CachePolicyAttr l3Hint,
                     DistributeLayoutAttr layout) {
  build(builder, state, resultTypes, tdesc, offsets,
        builder.getDenseI64ArrayAttr(constOffsets), packed, transpose, l1Hint,
        l2Hint, l3Hint, layout);
}

LogicalResult LoadNdOp::verify() {
  if (failed(verifyOffsetsAndHints(*this, isReadHint)))
    return failure();

  TensorDescType tdescTy = getTensorDescType();
  VectorType valueTy = getType();
  ArrayRef<int64_t> tdescShape = tdescTy.getShape();
  ArrayRef<int64_t> valueShape = valueTy.getShape();
  int64_t rank = tdescTy.getRank();
  std::optional<int64_t> arrayLength = getArrayLength(tdescTy);

  // Per-lane form: a 1-D value holding an even share of the elements.
  // An array length that does not fit in 64 bits leaves no element count.
  if (valueShape.size() == 1) {
    std::optional<int64_t> total = getStaticNumElements(tdescShape);
    if (total)
      total = arrayLength ? checkedProduct(*total, *arrayLength) : std::nullopt;
    if (std::optional<LogicalResult> perLane =
            verifyPerLaneShare(*this, tdescTy, total, valueShape, "Result"))
      return *perLane;
  }

  // The descriptor's shape after the transposition and the packing, built
  // only when there is one of them.
  std::optional<ArrayRef<int64_t>> transpose = getTranspose();
  bool packed = bool(getPacked());
  SmallVector<int64_t> adjusted;
  if (transpose || packed)
    adjusted.assign(tdescShape.begin(), tdescShape.end());
  if (transpose) {
    if (static_cast<int64_t>(transpose->size()) == rank &&
        isPermutationVector(*transpose))
      adjusted = applyPermutation(tdescShape, *transpose);
    else
      mlir::emitWarning(getLoc()) << "Invalid transpose attr. It is ignored.";
  }
  if (packed) {
    if (rank == 2) {
      int64_t factor = valueShape.back();
      if (factor > 0)
        adjusted[0] /= factor;
      adjusted.push_back(factor);
    } else {
      mlir::emitWarning(getLoc()) << "Invalid Packed Attr. It is ignored "
                                     "(available for 2D TensorDesc only).";
    }
  }

  // With an array length L the value is either the blocks stacked along the
  // outermost dimension or L blocks side by side.
  // An array length that does not fit in 64 bits matches no shape.
  ArrayRef<int64_t> expected =
      transpose || packed ? ArrayRef<int64_t>(adjusted) : tdescShape;
  bool matches = false;
  if (arrayLength && *arrayLength > 1) {
    SmallVector<int64_t> stacked(expected), separate(expected);
    separate.insert(separate.begin(), *arrayLength);
    bool stackedFits = true;
    if (!stacked.empty()) {
      std::optional<int64_t> first = checkedProduct(stacked[0], *arrayLength);
      stackedFits = first.has_value() && !ShapedType::isDynamic(stacked[0]);
      if (first)
        stacked[0] = *first;
    }
    matches = (stackedFits && valueShape == ArrayRef<int64_t>(stacked)) ||
              valueShape == ArrayRef<int64_t>(separate);
  } else if (arrayLength) {
    matches = valueShape == expected;
  }
  if (!matches)
    return emitOpError("Result shape ")
           << makeString(valueShape)
           << " is not consistent with tensor descriptor " << tdescTy;

  if (static_cast<int64_t>(getConstOffsets().size()) != rank)
    return emitOpError(
        "Mismatched ranks between offsets and tensor descriptor");

  return verifyLayoutDistributable(*this, getLayoutAttr(), tdescShape,
                                   "TensorDesc");
}

//===----------------------------------------------------------------------===//
// StoreNdOp
//===----------------------------------------------------------------------===//

void StoreNdOp::build(OpBuilder &builder, OperationState &state, Value value,
                      Value tdesc, ArrayRef<OpFoldResult> offsets,
                      CachePolicyAttr l1Hint, CachePolicyAttr l2Hint,
                      CachePolicyAttr l3Hint, DistributeLayoutAttr layout) {
  SplitIndexList split = splitMixedValues(builder, offsets);
  build(builder, state, value, tdesc, split.dynamic, split.constant, l1Hint,
        l2Hint, l3Hint, layout);
}

LogicalResult StoreNdOp::verify() {
  if (failed(verifyOffsetsAndHints(*this, isWriteHint)))
    return failure();

  TensorDescType tdescTy = getTensorDescType();
  std::optional<int64_t> arrayLength = getArrayLength(tdescTy);
  if (!arrayLength || *arrayLength >= 2)
    return emitOpError("array length is not supported by store_nd.\n");

  // The operand checks, which ran first, made both ranked.
  ArrayRef<int64_t> tdescShape = tdescTy.getShape();
  ArrayRef<int64_t> valueShape =
      cast<VectorType>(getValue().getType()).getShape();

  // Per-lane form: a 1-D value holding an even share of the elements.
  if (valueShape.size() == 1)
    if (std::optional<LogicalResult> perLane =
            verifyPerLaneShare(*this, tdescTy, getStaticNumElements(tdescShape),
                               valueShape, "Value"))
      return *perLane;

  if (tdescShape != valueShape)
    return emitOpError("Value shape ")
           << makeString(valueShape)
           << " is not consistent with tensor descriptor " << tdescTy;

  if (getConstOffsets().size() != tdescShape.size())
    return emitOpError(
        "Mismatched ranks between offsets and tensor descriptor");

  return verifyLayoutDistributable(*this, getLayoutAttr(), tdescShape,
                                   "TensorDesc");
}

//===----------------------------------------------------------------------===//
// PrefetchNdOp
//===----------------------------------------------------------------------===//

void PrefetchNdOp::build(OpBuilder &builder, OperationState &state, Value tdesc,
                         ArrayRef<OpFoldResult> offsets, CachePolicyAttr l1Hint,
                         CachePolicyAttr l2Hint, CachePolicyAttr l3Hint,
                         DistributeLayoutAttr layout) {
  SplitIndexList split = splitMixedValues(builder, offsets);
  build(builder, state, tdesc, split.dynamic, split.constant, l1Hint, l2Hint,
        l3Hint, layout);
}

LogicalResult PrefetchNdOp::verify() {
  if (failed(verifyOffsetsAndHints(*this, isReadHint)))
    return failure();

  ArrayRef<int64_t> tdescShape = getTensorDescType().getShape();
  if (getConstOffsets().size() != tdescShape.size())
    return emitOpError(
        "Mismatched ranks between offsets and tensor descriptor");

  return verifyLayoutDistributable(*this, getLayoutAttr(), tdescShape,
                                   "TensorDesc");
}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoBlockOps.cpp.inc"
