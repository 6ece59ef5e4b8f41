//===- Kordo.h - everything a client of the kordo dialect uses --*- C++ -*-===//
//
// The dialect, its attributes, types and operations.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_IR_KORDO_H
#define KORDO_IR_KORDO_H

#include "Kordo/IR/KordoAttrs.h"
#include "Kordo/IR/KordoDialect.h"
#include "Kordo/IR/KordoOps.h"
#include "Kordo/IR/KordoTypes.h"

#endif // KORDO_IR_KORDO_H
