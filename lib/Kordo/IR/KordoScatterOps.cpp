//===- KordoScatterOps.cpp - per-lane memory operations ---------*- C++ -*-===//
//
// kordo.load, kordo.store, kordo.prefetch, kordo.atomic_rmw.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

#include "mlir/Dialect/Arith/Utils/Utils.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/Builders.h"
#include "llvm/Support/ErrorHandling.h"

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// Operand constraints
//===----------------------------------------------------------------------===//

/// The predicates of the atomic: a descriptor, a value and a result, each
/// already checked for its kind.
static bool haveSameElementType(Type tdesc, Type value, Type result) {
  Type element = cast<TensorDescType>(tdesc).getElementType();
  return element == cast<VectorType>(value).getElementType() &&
         element == cast<VectorType>(result).getElementType();
}

static bool haveSameShape(Type tdesc, Type value, Type result) {
  ArrayRef<int64_t> shape = cast<TensorDescType>(tdesc).getShape();
  return shape == cast<VectorType>(value).getShape() &&
         shape == cast<VectorType>(result).getShape();
}

//===----------------------------------------------------------------------===//
// Rules shared by load, store and prefetch
//===----------------------------------------------------------------------===//

/// The shape rule of load and store: how value, mask, offsets and chunk size
/// fit together. `valueTy` is null for a scalar value. Only whether the
/// offsets are a vector matters; their shape is not compared.
static LogicalResult
isValidGatherScatterBufferParams(Type offsetsTy, Type maskTy,
                                 VectorType valueTy, int64_t chunkSize,
                                 function_ref<InFlightDiagnostic()> emitError) {
  auto maskVecTy = dyn_cast<VectorType>(maskTy);
  bool offsetsAreVector = isa<VectorType>(offsetsTy);

  if (!valueTy) {
    if (chunkSize > 1)
      return emitError() << "Expecting chunk size == 1 for scalar result";
    if (maskVecTy || offsetsAreVector)
      return emitError() << "Expecting scalar mask and offsets.";
    return success();
  }

  // Vector extents are unbounded: a count past 64 bits is reported, not
  // wrapped.
  std::optional<int64_t> valueCount = getStaticNumElements(valueTy.getShape());
  if (!valueCount)
    return emitError() << "value has more elements than fit in 64 bits";

  // Per-lane form: the value is one lane's chunk.
  if (!maskVecTy && !offsetsAreVector) {
    if (*valueCount == chunkSize)
      return success();
    return emitError() << "value elements must match chunk size " << chunkSize;
  }

  if (!maskVecTy)
    return emitError() << "Expecting a vector type mask.";
  std::optional<int64_t> maskCount = getStaticNumElements(maskVecTy.getShape());
  if (!maskCount)
    return emitError() << "mask has more elements than fit in 64 bits";

  if (chunkSize < 2 && *valueCount != *maskCount)
    return emitError() << "Mask should match value except the chunk size dim.";
  // Only a 1-D value is the chunk itself; a wider one keeps its lanes in the
  // leading dimensions.
  if (chunkSize > 1 && valueTy.getRank() == 1 && *valueCount != chunkSize)
    return emitError() << "value elements must match chunk size " << chunkSize;
  if (*maskCount == 1)
    return success();

  ArrayRef<int64_t> expected = valueTy.getShape();
  if (chunkSize > 1)
    expected = expected.drop_back();
  if (expected != maskVecTy.getShape())
    return emitError() << "Mask should match value except the chunk size dim.";
  return success();
}

/// The chunk size as the rules read it: signed, 1 when unset.
static int64_t getChunkSizeOrOne(IntegerAttr chunkSize) {
  return chunkSize ? chunkSize.getValue().getSExtValue() : 1;
}

/// The checks of load and store, on the value and buffer types given: the
/// cache hints by `isValidHint`, element types, layout, then the shape rule.
template <typename OpTy>
static LogicalResult verifyGatherScatter(OpTy op, Type valueTy, Type bufferTy,
                                         bool (*isValidHint)(CachePolicyAttr)) {
  if (failed(verifyHints(op, op.getL1HintAttr(), op.getL2HintAttr(),
                         op.getL3HintAttr(), isValidHint)))
    return failure();
  int64_t chunkSize = getChunkSizeOrOne(op.getChunkSizeAttr());

  auto vectorTy = dyn_cast<VectorType>(valueTy);
  if (auto memrefTy = dyn_cast<MemRefType>(bufferTy))
    if ((vectorTy ? vectorTy.getElementType() : valueTy) !=
        memrefTy.getElementType())
      return op->emitError(
          "Value should have the same element type as MemRef.");

  // The shape of `getShapeOf`, read from the vector directly.
  int64_t scalarShape[] = {1};
  if (failed(verifyLayoutDistributable(
          op, op.getLayoutAttr(),
          vectorTy ? vectorTy.getShape() : ArrayRef<int64_t>(scalarShape),
          "Value")))
    return failure();

  return isValidGatherScatterBufferParams(
      op.getOffsets().getType(), op.getMask().getType(), vectorTy, chunkSize,
      [op]() { return op->emitOpError(); });
}

/// The offsets operand of the list builders: one vector<N x index> built
/// from the entries at `loc`, constants created as index constants.
static Value buildOffsetsVector(OpBuilder &builder, Location loc,
                                ArrayRef<OpFoldResult> offsets,
                                StringRef opName) {
  // A vector needs at least one element; building one of none would give an
  // invalid type to every later pass, so the misuse stops here.
  if (offsets.empty())
    llvm::report_fatal_error(llvm::Twine(opName) +
                             ": the list of offsets is empty");
  // The vector is built with the vector dialect, which kordo does not load:
  // an unregistered from_elements would be no operation of its class.
  if (!RegisteredOperationName::lookup(TypeID::get<vector::FromElementsOp>(),
                                       builder.getContext()))
    llvm::report_fatal_error(llvm::Twine(opName) +
                             ": the list builders need the vector dialect "
                             "loaded");
  auto type = VectorType::get({static_cast<int64_t>(offsets.size())},
                              builder.getIndexType());
  SmallVector<Value> values =
      llvm::map_to_vector(offsets, [&](OpFoldResult offset) {
        return getValueOrCreateConstantIndexOp(builder, loc, offset);
      });
  return vector::FromElementsOp::create(builder, loc, type, values);
}

//===----------------------------------------------------------------------===//
// LoadGatherOp
//===----------------------------------------------------------------------===//

void LoadGatherOp::build(OpBuilder &builder, OperationState &state, Type value,
                         Value source, ArrayRef<OpFoldResult> offsets,
                         Value mask, IntegerAttr chunkSize,
                         CachePolicyAttr l1Hint, CachePolicyAttr l2Hint,
                         CachePolicyAttr l3Hint, DistributeLayoutAttr layout) {
  Value offsetsVector =
      buildOffsetsVector(builder, source.getLoc(), offsets, getOperationName());
  build(builder, state, value, source, offsetsVector, mask, chunkSize, l1Hint,
        l2Hint, l3Hint, layout);
}

LogicalResult LoadGatherOp::verify() {
  return verifyGatherScatter(*this, getType(), getSource().getType(),
                             isReadHint);
}

//===----------------------------------------------------------------------===//
// StoreScatterOp
//===----------------------------------------------------------------------===//

void StoreScatterOp::build(OpBuilder &builder, OperationState &state,
                           Value value, Value dest,
                           ArrayRef<OpFoldResult> offsets, Value mask,
                           IntegerAttr chunkSize, CachePolicyAttr l1Hint,
                           CachePolicyAttr l2Hint, CachePolicyAttr l3Hint,
                           DistributeLayoutAttr layout) {
  Value offsetsVector =
      buildOffsetsVector(builder, dest.getLoc(), offsets, getOperationName());
  build(builder, state, value, dest, offsetsVector, mask, chunkSize, l1Hint,
        l2Hint, l3Hint, layout);
}

LogicalResult StoreScatterOp::verify() {
  return verifyGatherScatter(*this, getValue().getType(), getDest().getType(),
                             isWriteHint);
}

//===----------------------------------------------------------------------===//
// PrefetchOp
//===----------------------------------------------------------------------===//

LogicalResult PrefetchOp::verify() {
  if (failed(verifyHints(*this, getL1HintAttr(), getL2HintAttr(),
                         getL3HintAttr(), isReadHint)))
    return failure();

  bool integerSource = isa<IntegerType>(getSource().getType());
  if (integerSource && !getOffsetAlignByteAttr())
    return emitOpError("offset_align_byte is required with integer source.");
  if (!integerSource && getOffsetAlignByteAttr())
    return emitOpError("offset_align_byte only allowed with integer source.");

  // A single offset is one lane's: there is nothing to distribute.
  DistributeLayoutAttr layout = getLayoutAttr();
  Type offsetsTy = getOffsets().getType();
  if (!isa<VectorType>(offsetsTy))
    return success();
  return verifyLayoutDistributable(*this, layout, getShapeOf(offsetsTy),
                                   "offset");
}

//===----------------------------------------------------------------------===//
// AtomicRMWOp
//===----------------------------------------------------------------------===//

/// The kind keywords, in the order of their values.
static ArrayRef<StringRef> getAtomicKindKeywords() {
  static const SmallVector<StringRef> keywords = [] {
    SmallVector<StringRef> all;
    for (uint64_t v = 0; v <= arith::getMaxEnumValForAtomicRMWKind(); ++v)
      if (std::optional<arith::AtomicRMWKind> kind =
              arith::symbolizeAtomicRMWKind(v))
        all.push_back(arith::stringifyAtomicRMWKind(*kind));
    return all;
  }();
  return keywords;
}

/// The kind of an atomic: a keyword, or its name as a string literal; the
/// empty string leaves it unset. Read and written as the format reads and
/// writes an enumeration, except that an operation without a kind prints the
/// empty string (which reads back as no kind) instead of reading a null
/// attribute.
static ParseResult parseAtomicKind(OpAsmParser &parser,
                                   arith::AtomicRMWKindAttr &kind) {
  SMLoc loc = parser.getCurrentLocation();
  StringRef text;
  if (failed(parser.parseOptionalKeyword(&text, getAtomicKindKeywords()))) {
    StringAttr literal;
    NamedAttrList unused;
    OptionalParseResult parsed = parser.parseOptionalAttribute(
        literal, parser.getBuilder().getNoneType(), "kind", unused);
    if (!parsed.has_value())
      return parser.emitError(loc, "expected string or keyword containing one "
                                   "of the following enum values for "
                                   "attribute 'kind' [")
             << llvm::join(getAtomicKindKeywords(), ", ") << "]";
    if (failed(*parsed))
      return failure();
    text = literal.getValue();
  }
  if (text.empty())
    return success();
  std::optional<arith::AtomicRMWKind> value =
      arith::symbolizeAtomicRMWKind(text);
  if (!value)
    return parser.emitError(loc, "invalid ")
           << "kind attribute specification: \"" << text << '"';
  kind = arith::AtomicRMWKindAttr::get(parser.getContext(), *value);
  return success();
}

/// A vector type without its `vector` keyword, as the declarative form
/// prints an operand constrained to vectors; any other type in full, as an
/// unverified operation may hold.
static void printVectorType(OpAsmPrinter &p, Type type) {
  if (auto vector = dyn_cast<VectorType>(type))
    p.printStrippedAttrOrType(vector);
  else
    p << type;
}

static void printAtomicKind(OpAsmPrinter &p, Operation *,
                            arith::AtomicRMWKindAttr kind) {
  if (kind)
    p << arith::stringifyAtomicRMWKind(kind.getValue());
  else
    p << "\"\"";
}

ParseResult AtomicRMWOp::parse(OpAsmParser &parser, OperationState &result) {
  arith::AtomicRMWKindAttr kind;
  if (parseAtomicKind(parser, kind))
    return failure();
  result.getOrAddProperties<Properties>().kind = kind;

  OpAsmParser::UnresolvedOperand operands[3];
  for (size_t i = 0; i < 3; ++i)
    if ((i && parser.parseComma()) || parser.parseOperand(operands[i]))
      return failure();
  Type types[3];
  VectorType mask, value, resultVector;
  if (parseAttrDictAndCheck<AtomicRMWOp>(parser, result) ||
      parser.parseColon() || parseAnyType(parser, types[0]) ||
      parser.parseComma() || parser.parseCustomTypeWithFallback(mask) ||
      parser.parseComma() || parser.parseCustomTypeWithFallback(value) ||
      parser.parseArrow() || parser.parseCustomTypeWithFallback(resultVector))
    return failure();
  types[1] = mask;
  types[2] = value;
  result.addTypes(resultVector);
  for (size_t i = 0; i < 3; ++i)
    if (parser.resolveOperand(operands[i], types[i], result.operands))
      return failure();
  return success();
}

void AtomicRMWOp::print(OpAsmPrinter &p) {
  p << ' ';
  printAtomicKind(p, *this, getKindAttr());
  p << ' ' << getTensorDesc() << ", " << getMask() << ", " << getValue();
  printAttrDictWithProperties(p, *this, {getKindAttrName().getValue()});
  p << " : ";
  printAnyType(p, *this, getTensorDesc().getType());
  p << ", ";
  printVectorType(p, getMask().getType());
  p << ", ";
  printVectorType(p, getValue().getType());
  p << " -> ";
  printVectorType(p, getResult().getType());
}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoScatterOps.cpp.inc"
