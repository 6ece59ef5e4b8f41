//===- KordoSharedMemOps.td - shared-memory matrix ops -----*- tablegen -*-===//
//
// kordo.create_mem_desc, kordo.load_matrix, kordo.store_matrix: matrices
// held in shared local memory.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SHAREDMEMOPS_TD
#define KORDO_SHAREDMEMOPS_TD

include "Kordo/IR/KordoOpBase.td"

#endif // KORDO_SHAREDMEMOPS_TD
