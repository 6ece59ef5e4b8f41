//===- KordoSharedMemOps.cpp - shared-local-memory matrices -----*- C++ -*-===//
//-*-===//
//
// kordo.create_mem_desc, kordo.load_matrix, kordo.store_matrix.
//
//===----------------------------------------------------------------------===//
#include "KordoOpsCommon.h"

using namespace mlir;
using namespace mlir::kordo;

#define GET_OP_CLASSES
#include "Kordo/IR/KordoSharedMemOps.cpp.inc"
