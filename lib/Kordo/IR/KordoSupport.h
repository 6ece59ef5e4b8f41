//===- KordoSupport.h - helpers shared by the dialect's sources -*- C++ -*-===//
#ifndef KORDO_LIB_KORDOSUPPORT_H
#define KORDO_LIB_KORDOSUPPORT_H

#include "Kordo/IR/KordoAttrs.h"

#include "mlir/IR/AttributeSupport.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/TypeSupport.h"
#include "llvm/Support/MathExtras.h"

#include <optional>

namespace mlir {
class AsmPrinter;
} // namespace mlir

namespace mlir::kordo::detail {

/// The value of an integer attribute when it fits in 64 signed bits (unsigned
/// types read without sign extension); nothing for any other attribute.
inline std::optional<int64_t> getInt64Value(Attribute attr) {
  auto intAttr = dyn_cast_if_present<IntegerAttr>(attr);
  if (!intAttr)
    return std::nullopt;
  const APInt &value = intAttr.getValue();
  if (intAttr.getType().isUnsignedInteger()) {
    if (value.getActiveBits() > 63)
      return std::nullopt;
    return static_cast<int64_t>(value.getZExtValue());
  }
  if (value.getSignificantBits() > 64)
    return std::nullopt;
  return value.getSExtValue();
}

/// What a verifier's emitError gives where only the outcome is wanted: every
/// message streamed into it is dropped, and it converts to failure (an empty
/// InFlightDiagnostic converts to success, so getChecked cannot be asked
/// with one).
struct DiscardedDiagnostic {
  template <typename T> DiscardedDiagnostic &operator<<(T &&) { return *this; }
  operator LogicalResult() const { return failure(); }
};

/// A diagnostic that takes whatever is streamed into it and reports nothing,
/// for the generated property conversions where nothing may be reported. An
/// empty InFlightDiagnostic drops it too, but streaming into one is an
/// assertion failure; this one is live and abandoned, so it never reaches the
/// context's handlers.
inline InFlightDiagnostic silentDiagnostic(MLIRContext *ctx) {
  InFlightDiagnostic diag =
      ctx->getDiagEngine().emit(UnknownLoc::get(ctx), DiagnosticSeverity::Error);
  diag.abandon();
  return diag;
}

/// Uniques a T of these parameters without its verifier, for the `get` of the
/// classes that have one: the framework's own `get` asserts that the result
/// verifies, and the dialect's `get` builds what need not.
template <typename T, typename... Args>
T getUnverified(MLIRContext *ctx, Args &&...args) {
  if constexpr (std::is_base_of_v<Type, T>)
    return mlir::detail::TypeUniquer::get<T>(ctx, std::forward<Args>(args)...);
  else
    return mlir::detail::AttributeUniquer::get<T>(ctx,
                                                  std::forward<Args>(args)...);
}

/// Whether LayoutAttr, SliceAttr and TensorDescType would verify these
/// parameters, asked without a diagnostic.
bool isValidLayout(DenseI32ArrayAttr sgLayout, DenseI32ArrayAttr sgData,
                   DenseI32ArrayAttr instData, DenseI32ArrayAttr laneLayout,
                   DenseI32ArrayAttr laneData, DenseI32ArrayAttr order);
bool isValidSlice(DistributeLayoutAttr parent, DenseI64ArrayAttr dims);
bool isValidTensorDesc(ArrayRef<int64_t> shape, Type elementType,
                       Attribute encoding, Attribute layout);

/// What `layout.isDistributable(shape)` answers for a distribution layout,
/// without the interface's copies of the shape for the dialect's own layouts
/// (a descriptor type asks this each time it is built).
bool isDistributableShape(Attribute layout, ArrayRef<int64_t> shape);

/// The rank of a distribution layout, asked of the dialect's own without the
/// interface; nothing for an attribute that is not one.
std::optional<int64_t> getLayoutRank(Attribute layout);

/// Print the bodies of a layout and of a slice with a parent and dims, for
/// their printers.
void printLayoutBody(AsmPrinter &printer, LayoutAttr layout);
void printSliceBody(AsmPrinter &printer, SliceAttr slice);

/// Prints a layout's or a slice's mnemonic and body for the dialect's
/// attribute printer, in one write to the framework's string where the
/// generated printer writes the mnemonic alone first.
void printLayoutAttribute(AsmPrinter &printer, Attribute layout);

/// Prints a layout or a slice as `printer.printAttribute(layout)` would, into
/// the printer's own stream where the framework would first print the body
/// into a string of its own. For the printers of operations, whose stream is
/// the tool's.
void printLayoutInline(AsmPrinter &printer, Attribute layout);

/// Prints a descriptor type's mnemonic and body for the dialect's type
/// printer, in one write to the framework's string where the generated
/// printer writes the mnemonic alone first; false for any other type.
bool printDescriptorType(AsmPrinter &printer, Type type);

/// Prints a descriptor or barrier type as `printer.printType(type)` would,
/// into the printer's own stream where the framework would first print the
/// body into a string of its own. For the printers of operations, whose
/// stream is the tool's.
void printTypeInline(AsmPrinter &printer, Type type);

} // namespace mlir::kordo::detail

namespace mlir::kordo {

/// The product of two 64-bit integers, nothing when it overflows: what
/// llvm::checkedMul answers, without the arbitrary-precision arithmetic that
/// made it the largest cost of verifying a load.
inline std::optional<int64_t> checkedProduct(int64_t a, int64_t b) {
  int64_t product;
  if (llvm::MulOverflow(a, b, product))
    return std::nullopt;
  return product;
}

} // namespace mlir::kordo

#endif // KORDO_LIB_KORDOSUPPORT_H
