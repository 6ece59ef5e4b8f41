//===- KordoOps.cpp - kordo operations --------------------------*- C++ -*-===//
#include "Kordo/IR/KordoDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kordo;

#define GET_OP_CLASSES
#include "Kordo/IR/KordoOps.cpp.inc"
