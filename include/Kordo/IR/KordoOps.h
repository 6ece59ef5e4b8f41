//===- KordoOps.h - kordo operations ----------------------------*- C++ -*-===//
//
// The anchor-layout interface and the twenty operations of the dialect.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDOOPS_H
#define KORDO_IR_KORDOOPS_H

#include "Kordo/IR/KordoAttrs.h"
#include "Kordo/IR/KordoTypes.h"

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "mlir/Interfaces/ViewLikeInterface.h"

#include "Kordo/IR/KordoOpInterfaces.h.inc"

#define GET_OP_CLASSES
#include "Kordo/IR/KordoOps.h.inc"

#endif // KORDO_IR_KORDOOPS_H
