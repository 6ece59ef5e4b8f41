//===- KordoDialect.cpp - dialect, attributes and types ---------*- C++ -*-===//
#include "Kordo/IR/KordoDialect.h"

#include "Tavo/TavoDialect.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kordo;

#include "Kordo/IR/KordoDialect.cpp.inc"
#include "Kordo/IR/KordoEnums.cpp.inc"
#include "Kordo/IR/KordoAttrInterfaces.cpp.inc"
#include "Kordo/IR/KordoOpInterfaces.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "Kordo/IR/KordoAttrs.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "Kordo/IR/KordoTypes.cpp.inc"

// Called by the generated dialect constructor, so registration happens once for each context that
// loads the dialect.
void KordoDialect::initialize() {
  // Registration needs complete storage classes, so this must stay below the GET_TYPEDEF_CLASSES
  // include.
  addTypes<
#define GET_TYPEDEF_LIST
#include "Kordo/IR/KordoTypes.cpp.inc"
      >();
  // Expands to class names only; the generated member definitions of the operations are compiled
  // in KordoOps.cpp.
  addOperations<
#define GET_OP_LIST
#include "Kordo/IR/KordoOps.cpp.inc"
      >();
  addAttributes<
#define GET_ATTRDEF_LIST
#include "Kordo/IR/KordoAttrs.cpp.inc"
      >();
}
