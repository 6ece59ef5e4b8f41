//===- KordoScatterOps.cpp - per-lane memory operations ---------*- C++ -*-===//
//
// kordo.load, kordo.store, kordo.prefetch, kordo.atomic_rmw.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

using namespace mlir;
using namespace mlir::kordo;

#define GET_OP_CLASSES
#include "Kordo/IR/KordoScatterOps.cpp.inc"
