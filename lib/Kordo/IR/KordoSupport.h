//===- KordoSupport.h - helpers shared by the dialect's sources -*- C++ -*-===//
#ifndef KORDO_LIB_KORDOSUPPORT_H
#define KORDO_LIB_KORDOSUPPORT_H

#include "Kordo/IR/KordoAttrs.h"

#include "mlir/IR/BuiltinAttributes.h"

#include <optional>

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

/// What `layout.isDistributable(shape)` answers, without the interface's
/// copies of the shape for the dialect's own layouts (a descriptor type
/// asks this each time it is built).
bool isDistributableShape(DistributeLayoutAttr layout, ArrayRef<int64_t> shape);

} // namespace mlir::kordo::detail

#endif // KORDO_LIB_KORDOSUPPORT_H
