//===- KordoMatrixOps.cpp - matrix and conversion operations ----*- C++ -*-===//
//
// kordo.dpas, kordo.dpas_mx, kordo.convert_layout, kordo.truncf.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"
#include "KordoSupport.h"

#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/ODSSupport.h"
#include "mlir/IR/TypeUtilities.h"

using namespace mlir;
using namespace mlir::kordo;

//===----------------------------------------------------------------------===//
// Checks shared by dpas and dpas_mx
//===----------------------------------------------------------------------===//

static LogicalResult verifyDpasAccumulator(Operation *op, Type accType,
                                           Type resultType) {
  if (accType == resultType)
    return success();
  return op->emitOpError("Accumulator type must match result type.");
}

/// A is [batch..., M, K], B is [batch..., K, N] and the result [batch..., M,
/// N]. Per-lane code (all three 1-D) and a packed B (one dimension more than
/// A) hold shares or a layout that the dimensions cannot be compared in.
static LogicalResult verifyDpasDimensions(Operation *op, ArrayRef<int64_t> a,
                                          ArrayRef<int64_t> b,
                                          ArrayRef<int64_t> r) {
  if (a.size() == 1 && b.size() == 1 && r.size() == 1)
    return success();
  if (a.size() <= 1)
    return op->emitOpError("A operand must be at least a 2D vector.");
  if (b.size() <= 1)
    return op->emitOpError("B operand must be at least a 2D vector.");
  if (r.size() <= 1)
    return op->emitOpError("Result must be at least a 2D vector.");
  if (b.size() == a.size() + 1)
    return success();
  if (a.size() != b.size() || a.size() != r.size())
    return op->emitOpError("Rank mismatch among A, B, and result.");

  size_t rank = a.size();
  for (size_t i = 0; i + 2 < rank; ++i) {
    if (a[i] != r[i])
      return op->emitOpError("Batch dimension mismatch at dim ")
             << static_cast<int64_t>(i) << ": A has " << a[i]
             << " but result has " << r[i] << ".";
    if (a[i] != b[i])
      return op->emitOpError("Batch dimension mismatch at dim ")
             << static_cast<int64_t>(i) << ": A has " << a[i] << " but B has "
             << b[i] << ".";
  }
  if (a[rank - 1] != b[rank - 2])
    return op->emitOpError("K-dimension mismatch: A has K=")
           << a[rank - 1] << " but B has K=" << b[rank - 2] << ".";
  if (a[rank - 2] != r[rank - 2])
    return op->emitOpError("M-dimension mismatch: A has M=")
           << a[rank - 2] << " but result has M=" << r[rank - 2] << ".";
  if (b[rank - 1] != r[rank - 1])
    return op->emitOpError("N-dimension mismatch: B has N=")
           << b[rank - 1] << " but result has N=" << r[rank - 1] << ".";
  return success();
}

/// The checks of A, B, the accumulator and the result, in the order both
/// operations make them.
template <typename OpTy> static LogicalResult verifyDpasOperands(OpTy op) {
  ArrayRef<int64_t> a = op.getLhs().getType().getShape();
  ArrayRef<int64_t> b = op.getRhs().getType().getShape();
  ArrayRef<int64_t> r = op.getType().getShape();
  if (failed(verifyLayoutDistributable(op, op.getLayoutCd(), r, "Result")) ||
      failed(verifyLayoutDistributable(op, op.getLayoutA(), a, "A")) ||
      failed(verifyLayoutDistributable(op, op.getLayoutB(), b, "B")))
    return failure();
  if (Value acc = op.getAcc())
    if (failed(verifyDpasAccumulator(op, acc.getType(), op.getType())))
      return failure();
  return verifyDpasDimensions(op, a, b, r);
}

//===----------------------------------------------------------------------===//
// DpasOp
//===----------------------------------------------------------------------===//

/// `, type` of the accumulator after B's type. A type written without an
/// accumulator operand is read and dropped.
static ParseResult
parseAccumulatorType(OpAsmParser &parser,
                     std::optional<OpAsmParser::UnresolvedOperand> acc,
                     Type &accType) {
  if (failed(parser.parseOptionalComma()))
    return success();
  Type type;
  OptionalParseResult parsed = parser.parseOptionalType(type);
  if (parsed.has_value() && failed(*parsed))
    return failure();
  if (acc)
    accType = type;
  return success();
}

static void printAccumulatorType(OpAsmPrinter &p, Operation *, Value acc,
                                 Type accType) {
  if (acc)
    p << ", " << accType;
}

LogicalResult DpasOp::verify() { return verifyDpasOperands(*this); }

//===----------------------------------------------------------------------===//
// DpasMxOp
//===----------------------------------------------------------------------===//

LogicalResult
DpasMxOp::convertFromAttribute(std::array<int32_t, 5> &storage, Attribute attr,
                               function_ref<InFlightDiagnostic()> emitError) {
  return convertSegmentSizes(storage, attr, emitError);
}

/// A vector scale of rank 2 or more, the form whose dimensions are checked;
/// null for a scalar, a 1-D scale or none.
static VectorType getBlockScaleType(Value scale) {
  auto type = scale ? dyn_cast<VectorType>(scale.getType()) : VectorType();
  return type && type.getRank() >= 2 ? type : VectorType();
}

LogicalResult DpasMxOp::verify() {
  // A and B are read below as the one operand of their groups.
  if (failed(verifySingleOperandGroups(*this,
                                       getProperties().operandSegmentSizes, 2)))
    return failure();

  if (failed(verifyDpasOperands(*this)))
    return failure();

  ArrayRef<int64_t> a = getLhs().getType().getShape();
  ArrayRef<int64_t> b = getRhs().getType().getShape();
  VectorType scaleATy = getBlockScaleType(getScaleA());
  VectorType scaleBTy = getBlockScaleType(getScaleB());
  if (scaleATy) {
    ArrayRef<int64_t> sa = scaleATy.getShape();
    if (failed(
            verifyLayoutDistributable(*this, getLayoutAScale(), sa, "ScaleA")))
      return failure();
    // Per-lane code has a 1-D A without an M dimension to compare with.
    if (a.size() >= 2 && sa[sa.size() - 2] != a[a.size() - 2])
      return emitOpError("Scale A M dimension [")
             << sa[sa.size() - 2] << "] must match A M dimension ["
             << a[a.size() - 2] << "].";
  }
  if (scaleBTy) {
    ArrayRef<int64_t> sb = scaleBTy.getShape();
    if (failed(
            verifyLayoutDistributable(*this, getLayoutBScale(), sb, "ScaleB")))
      return failure();
    if (sb.back() != b.back())
      return emitOpError("Scale B N dimension [")
             << sb.back() << "] must match B N dimension [" << b.back() << "].";
  }
  if (scaleATy && scaleBTy) {
    ArrayRef<int64_t> sa = scaleATy.getShape();
    ArrayRef<int64_t> sb = scaleBTy.getShape();
    if (sa.back() != sb[sb.size() - 2])
      return emitOpError("Scale K dimension mismatch: scale_a has K=")
             << sa.back() << " but scale_b has K=" << sb[sb.size() - 2] << ".";
  }
  return success();
}

//===----------------------------------------------------------------------===//
// ConvertLayoutOp
//===----------------------------------------------------------------------===//

/// The result type of a conversion is the source type, and is not written.
/// A directive rather than the type inference of `AllTypesMatch`, which
/// would bring the type-inference interface with it.
static ParseResult parseSameTypeAs(OpAsmParser &, Type source, Type &result) {
  result = source;
  return success();
}

static void printSameTypeAs(OpAsmPrinter &, Operation *, Type, Type) {}

LogicalResult ConvertLayoutOp::verify() {
  // Reached with both set after the generated checks; called alone, it
  // still must not query a null layout.
  DistributeLayoutAttr input = getInputLayoutAttr();
  DistributeLayoutAttr target = getTargetLayoutAttr();
  if (!input)
    return emitOpError("expected input layout.");
  if (!target)
    return emitOpError("expected target layout.");

  bool sameLevel = (input.isForWorkgroup() && target.isForWorkgroup()) ||
                   (input.isForSubgroup() && target.isForSubgroup());
  if (!sameLevel)
    return emitOpError("expected input layout and target layout be WgLayout "
                       "or SgLayout at the same time.");

  // A scalar has no shape to distribute.
  auto vectorTy = dyn_cast<VectorType>(getSource().getType());
  if (!vectorTy)
    return success();
  ArrayRef<int64_t> shape = vectorTy.getShape();
  if (!kordo::detail::isDistributableShape(input, shape))
    return emitOpError(
        "invalid input layout, data cannot be evenly distributed.");
  if (!kordo::detail::isDistributableShape(target, shape))
    return emitOpError(
        "invalid target layout, data cannot be evenly distributed.");
  return success();
}

//===----------------------------------------------------------------------===//
// TruncfOp
//===----------------------------------------------------------------------===//

LogicalResult TruncfOp::verify() {
  unsigned sourceWidth =
      getElementTypeOrSelf(getSource().getType()).getIntOrFloatBitWidth();
  unsigned resultWidth = getType().getElementType().getIntOrFloatBitWidth();
  if (sourceWidth <= resultWidth)
    return emitOpError("input type must be wider than result type.");
  return success();
}

#define GET_OP_CLASSES
#include "Kordo/IR/KordoMatrixOps.cpp.inc"
