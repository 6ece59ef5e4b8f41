//===- KordoOps.td - Kordo operations ----------------------*- tablegen -*-===//
//
// The one file that declares every operation: each family lives in a file
// of its own, and this one gathers them so that the operation classes and
// their registration list are generated together (the list is sorted by
// class name across families). The definitions are generated per family.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_OPS_TD
#define KORDO_OPS_TD

include "Kordo/IR/KordoOpBase.td"
include "Kordo/IR/KordoBlockOps.td"
include "Kordo/IR/KordoMatrixOps.td"
include "Kordo/IR/KordoScatterOps.td"
include "Kordo/IR/KordoSharedMemOps.td"
include "Kordo/IR/KordoSyncOps.td"

#endif // KORDO_OPS_TD
