//===- KordoPrintedText.h - reading the printers' own text ------*- C++ -*-===//
//
// Readers of the text that the dialect's printers write for descriptor types
// and layouts, used by the dialect's parse hooks before the parsers
// (KordoPrintedText.cpp says why and what they accept).
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_LIB_KORDOPRINTEDTEXT_H
#define KORDO_LIB_KORDOPRINTEDTEXT_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/Types.h"

namespace mlir::kordo {
class KordoDialect;

namespace detail {
/// The type that `spec`, the text of a `!kordo.` symbol after the dialect
/// name, reads as when it is a descriptor type as the printer writes it, or
/// the named barrier type; null otherwise, for the parser to read.
Type readPrintedType(const KordoDialect &dialect, StringRef spec);

/// The same for a `#kordo.` symbol that is a layout or a slice.
Attribute readPrintedAttribute(MLIRContext *context, StringRef spec);
} // namespace detail
} // namespace mlir::kordo

#endif // KORDO_LIB_KORDOPRINTEDTEXT_H
