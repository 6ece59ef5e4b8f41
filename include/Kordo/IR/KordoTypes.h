//===- KordoTypes.h - kordo types -------------------------------*- C++ -*-===//
//
// The tensor-descriptor, memory-descriptor and named-barrier types.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDOTYPES_H
#define KORDO_IR_KORDOTYPES_H

#include "Kordo/IR/KordoAttrs.h"

#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/TypeUtilities.h"

#define GET_TYPEDEF_CLASSES
#include "Kordo/IR/KordoTypes.h.inc"

namespace mlir::kordo {
/// Emits, for each dimension present in both lists, the block index
/// (offset / block size) and then, after all of them, the offset within the
/// block (offset % block size). Empty, with nothing emitted, when a block
/// size is not positive or an offset is an attribute other than an integer.
SmallVector<OpFoldResult> getBlockedOffsets(OpBuilder &builder, Location loc,
                                            ArrayRef<OpFoldResult> offsets,
                                            ArrayRef<int64_t> blockShape);
} // namespace mlir::kordo

#endif // KORDO_IR_KORDOTYPES_H
