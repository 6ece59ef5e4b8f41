//===- KordoMatrixOps.cpp - matrix and conversion operations ----*- C++ -*-===//
//
// kordo.dpas, kordo.dpas_mx, kordo.convert_layout, kordo.truncf.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

using namespace mlir;
using namespace mlir::kordo;

#define GET_OP_CLASSES
#include "Kordo/IR/KordoMatrixOps.cpp.inc"
