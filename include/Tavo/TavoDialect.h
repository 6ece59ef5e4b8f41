//===- TavoDialect.h - minimal address-space dialect ------------*- C++ -*-===//
#ifndef TAVO_TAVODIALECT_H
#define TAVO_TAVODIALECT_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/DialectImplementation.h"

#include "Tavo/TavoDialect.h.inc"

#define GET_ATTRDEF_CLASSES
#include "Tavo/TavoAttrs.h.inc"

#endif // TAVO_TAVODIALECT_H
