//===- KordoAttrs.h - kordo enumerations and attributes ---------*- C++ -*-===//
//
// The enumerations and their attributes, the tensor-descriptor encoding, the
// memory layout and the distribution layouts with their interface.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDOATTRS_H
#define KORDO_IR_KORDOATTRS_H

#include "Kordo/IR/KordoDialect.h"

#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpImplementation.h"

#include "Kordo/IR/KordoEnums.h.inc"

// Declares what the interface's default methods call.
#include "Kordo/IR/KordoLayout.h"

#include "Kordo/IR/KordoAttrInterfaces.h.inc"

#define GET_ATTRDEF_CLASSES
#include "Kordo/IR/KordoAttrs.h.inc"

#endif // KORDO_IR_KORDOATTRS_H
