//===- KordoDialect.h - the kordo dialect -----------------------*- C++ -*-===//
//
// Public entry point of the kordo dialect: the dialect class, its
// enumerations, attributes, types, interfaces and operations.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDODIALECT_H
#define KORDO_IR_KORDODIALECT_H

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/TypeUtilities.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "mlir/Interfaces/ViewLikeInterface.h"
#include "llvm/ADT/SmallBitVector.h"

#include <type_traits>

#include "Kordo/IR/KordoDialect.h.inc"
#include "Kordo/IR/KordoEnums.h.inc"

#include "Kordo/IR/KordoAttrInterfaces.h.inc"
#include "Kordo/IR/KordoLayout.h"

#define GET_ATTRDEF_CLASSES
#include "Kordo/IR/KordoAttrs.h.inc"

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

#include "Kordo/IR/KordoOpInterfaces.h.inc"

#define GET_OP_CLASSES
#include "Kordo/IR/KordoOps.h.inc"

#endif // KORDO_IR_KORDODIALECT_H
