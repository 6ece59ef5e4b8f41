//===- KordoOpsCommon.cpp - what the operation families share --*- C++ -*-===//
#include "KordoOpsCommon.h"
#include "KordoSupport.h"

#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/ODSSupport.h"
#include "llvm/Support/raw_ostream.h"

using namespace mlir;

namespace mlir::kordo {

// An unranked shaped type takes the same path as a scalar and yields {1}. A ranked type of rank 0
// yields an empty list, which getStaticNumElements also counts as one element.
SmallVector<int64_t> getShapeOf(Type type) {
  if (auto shaped = dyn_cast<ShapedType>(type); shaped && shaped.hasRank())
    return SmallVector<int64_t>(shaped.getShape());
  return {1};
}

std::string makeString(ArrayRef<int64_t> shape) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << '[';
  llvm::interleaveComma(shape, os);
  os << ']';
  return text;
}

std::optional<int64_t> getStaticNumElements(ArrayRef<int64_t> shape) {
  int64_t product = 1;
  for (int64_t extent : shape) {
    // The dynamic marker is itself an int64_t, so it must be caught before the multiplication or
    // it would enter the product as a number. A zero extent does not end the loop early: {0,
    // dynamic} still gives nothing.
    if (ShapedType::isDynamic(extent))
      return std::nullopt;
    std::optional<int64_t> next = checkedProduct(product, extent);
    if (!next)
      return std::nullopt;
    product = *next;
  }
  return product;
}

void printIndexList(OpAsmPrinter &p, Operation *op, OperandRange values,
                    ArrayRef<int64_t> integers) {
  // The same text as `printDynamicIndexList` without scalable flags or
  // types, written directly: it is on the printing path of every access.
  size_t next = 0;
  p << '[';
  // Operands are taken in order, one per dynamic entry: {dynamic, 8} with the operand %i prints
  // `[%i, 8]`. Once the operands run out, a dynamic entry prints as the raw marker value, and
  // surplus operands are not printed.
  llvm::interleaveComma(integers, p, [&](int64_t entry) {
    if (ShapedType::isDynamic(entry) && next < values.size())
      p << values[next++];
    else
      p << entry;
  });
  p << ']';
}

SmallVector<OpFoldResult> getMixedValuesSafe(ArrayRef<int64_t> integers,
                                             ValueRange values,
                                             MLIRContext *ctx) {
  // getMixedValues takes the next operand for each dynamic entry without a bounds check, so it is
  // used only when the counts agree.
  if (static_cast<size_t>(llvm::count_if(integers, ShapedType::isDynamic)) ==
      values.size())
    return getMixedValues(integers, values, ctx);
  Builder b(ctx);
  SmallVector<OpFoldResult> mixed;
  size_t next = 0;
  for (int64_t entry : integers) {
    // For {4, dynamic, dynamic} with one operand the result is the constant 4, the operand, and
    // the marker as an index attribute. The result thus has one element per list entry, and
    // surplus operands are dropped.
    if (ShapedType::isDynamic(entry) && next < values.size())
      mixed.push_back(values[next++]);
    else
      mixed.push_back(b.getIndexAttr(entry));
  }
  return mixed;
}

LogicalResult verifyDynamicEntries(Operation *op, ArrayRef<int64_t> list,
                                   const Twine &entries, StringRef groupName,
                                   size_t numOperands) {
  // Only the counts are compared, since operands pair with dynamic entries by position. The list
  // {dynamic, 4, dynamic} with one operand reports 2 expected and 1 found.
  size_t numDynamic = llvm::count_if(list, ShapedType::isDynamic);
  if (numDynamic == numOperands)
    return success();
  return op->emitOpError() << "expected " << numDynamic << " `" << groupName
                           << "` operands for the " << entries << ", but got "
                           << numOperands;
}

// The hint is read without a null check, so an unset one must be filtered out first, as
// verifyHints does. The same holds for isWriteHint.
bool isReadHint(CachePolicyAttr hint) {
  return llvm::is_contained({CachePolicy::CACHED, CachePolicy::UNCACHED,
                             CachePolicy::STREAMING,
                             CachePolicy::READ_INVALIDATE},
                            hint.getValue());
}

bool isWriteHint(CachePolicyAttr hint) {
  return llvm::is_contained({CachePolicy::CACHED, CachePolicy::UNCACHED,
                             CachePolicy::WRITE_BACK,
                             CachePolicy::WRITE_THROUGH},
                            hint.getValue());
}

LogicalResult verifyHints(Operation *op, CachePolicyAttr l1, CachePolicyAttr l2,
                          CachePolicyAttr l3,
                          bool (*isValid)(CachePolicyAttr)) {
  if (l1 && !isValid(l1))
    return op->emitOpError("invalid l1_hint: ") << l1;
  if (l2 && !isValid(l2))
    return op->emitOpError("invalid l2_hint: ") << l2;
  if (l3 && !isValid(l3))
    return op->emitOpError("invalid l3_hint: ") << l3;
  return success();
}

SplitIndexList splitMixedValues(Builder &builder,
                                ArrayRef<OpFoldResult> mixed) {
  SplitIndexList split;
  SmallVector<int64_t> constant;
  // Each value is appended to the operands and leaves the dynamic marker in the static list, while
  // each constant goes into the list as its integer. Thus {%a, 8} becomes the operand %a and the
  // list {dynamic, 8}, the pairing that getMixedValuesSafe reverses.
  dispatchIndexOpFoldResults(mixed, split.dynamic, constant);
  split.constant = builder.getDenseI64ArrayAttr(constant);
  return split;
}

LogicalResult
convertSegmentSizes(MutableArrayRef<int32_t> storage, Attribute attr,
                    function_ref<InFlightDiagnostic()> emitError) {
  auto leadIn = [&]() -> InFlightDiagnostic {
    if (!emitError)
      return detail::silentDiagnostic(attr.getContext());
    InFlightDiagnostic diag = emitError();
    diag << "for `operandSegmentSizes`: ";
    return diag;
  };
  return mlir::convertFromAttribute(storage, attr, leadIn);
}

LogicalResult verifySingleOperandGroups(Operation *op, ArrayRef<int32_t> counts,
                                        unsigned numGroups) {
  // `counts` must hold at least `numGroups` entries, and groups past that number are not examined.
  // Counts {1, 1, 0} with three groups fail at #2 with 0 found.
  for (unsigned group = 0; group < numGroups; ++group)
    if (counts[group] != 1)
      return op->emitOpError("operand group starting at #")
             << group << " requires 1 element, but found " << counts[group];
  return success();
}

// The grammar and messages of parseDynamicIndexList, written out: the
// framework's form without scalable flags builds their array as well and
// drops it, a quarter of the cost of reading the list. A bracketed entry, which
// marks a scalable one there, is read and its mark dropped likewise.
ParseResult
parseOffsetList(OpAsmParser &parser,
                SmallVectorImpl<OpAsmParser::UnresolvedOperand> &offsets,
                DenseI64ArrayAttr &constOffsets) {
  SmallVector<int64_t, 4> entries;
  auto parseEntry = [&]() -> ParseResult {
    OpAsmParser::UnresolvedOperand operand;
    OptionalParseResult value = parser.parseOptionalOperand(operand);
    bool bracketed = succeeded(parser.parseOptionalLSquare());
    if (value.has_value() && succeeded(*value)) {
      // The operand and its marker are added together, which keeps the two lists in step for
      // verifyDynamicEntries. The text `[0, [4], %i]` gives the entries {0, 4, dynamic} and one
      // operand.
      offsets.push_back(operand);
      entries.push_back(ShapedType::kDynamic);
    } else {
      int64_t entry;
      if (failed(parser.parseInteger(entry)))
        return failure();
      entries.push_back(entry);
    }
    // The optional form emits no message of its own, so a missing bracket is reported by the error
    // after the list.
    if (bracketed && failed(parser.parseOptionalRSquare()))
      return failure();
    return success();
  };
  // An empty `[]` is accepted and gives an empty array. On failure the error points at the
  // operation's name and `constOffsets` stays unassigned, though `offsets` may already hold
  // operands.
  if (parser.parseCommaSeparatedList(AsmParser::Delimiter::Square, parseEntry,
                                     " in dynamic index list"))
    return parser.emitError(parser.getNameLoc())
           << "expected SSA value or integer";
  constOffsets = parser.getBuilder().getDenseI64ArrayAttr(entries);
  return success();
}

void printOffsetList(OpAsmPrinter &p, Operation *op, OperandRange offsets,
                     DenseI64ArrayAttr constOffsets) {
  // A null attribute prints as `[]`, which parseOffsetList reads back as an empty, non-null array.
  printIndexList(p, op, offsets,
                 constOffsets ? constOffsets.asArrayRef()
                              : ArrayRef<int64_t>());
}

ParseResult parseAnyType(OpAsmParser &parser, Type &type) {
  return parser.parseType(type);
}

void printAnyType(OpAsmPrinter &p, Operation *, Type type) {
  if (isa_and_present<TensorDescType, MemDescType, NbarrierType>(type))
    detail::printTypeInline(p, type);
  else
    p << type;
}

LogicalResult
verifyLayoutDistributable(Operation *op,
                          std::optional<DistributeLayoutAttr> layout,
                          ArrayRef<int64_t> shape, StringRef name) {
  // The order matters: the optional must be known to hold a value before it is dereferenced, and
  // the attribute to be non-null before its shape check.
  if (!layout || !*layout ||
      kordo::detail::isDistributableShape(*layout, shape))
    return success();
  return op->emitOpError() << name
                           << " shape is not distributable with the layout";
}

} // namespace mlir::kordo
