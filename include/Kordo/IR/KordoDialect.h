//===- KordoDialect.h - the kordo dialect class -----------------*- C++ -*-===//
//
// The dialect class alone. Clients that want its attributes, types and
// operations too include "Kordo/IR/Kordo.h".
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDODIALECT_H
#define KORDO_IR_KORDODIALECT_H

#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Dialect.h"
#include "llvm/ADT/SmallBitVector.h"

#include <type_traits>

#include "Kordo/IR/KordoDialect.h.inc"

#endif // KORDO_IR_KORDODIALECT_H
