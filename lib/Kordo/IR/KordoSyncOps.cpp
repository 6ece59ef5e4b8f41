//===- KordoSyncOps.cpp - named barriers and the fence ----------*- C++ -*-===//
//
// kordo.alloc_nbarrier, kordo.init_nbarrier, kordo.nbarrier_arrive,
// kordo.nbarrier_wait, kordo.fence.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

using namespace mlir;
using namespace mlir::kordo;

#define GET_OP_CLASSES
#include "Kordo/IR/KordoSyncOps.cpp.inc"
