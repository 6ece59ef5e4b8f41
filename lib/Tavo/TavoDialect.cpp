//===- TavoDialect.cpp - minimal address-space dialect ----------*- C++ -*-===//
#include "Tavo/TavoDialect.h"

#include "mlir/IR/Builders.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::tavo;

#include "Tavo/TavoDialect.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "Tavo/TavoAttrs.cpp.inc"

void TavoDialect::initialize() {
  // Uniquing needs each attribute's storage class to be complete, so the GET_ATTRDEF_CLASSES
  // include has to come before this call.
  addAttributes<
#define GET_ATTRDEF_LIST
#include "Tavo/TavoAttrs.cpp.inc"
      >();
}
