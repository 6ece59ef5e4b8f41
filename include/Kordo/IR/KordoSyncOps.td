//===- KordoSyncOps.td - barriers and the fence ------------*- tablegen -*-===//
//
// kordo.alloc_nbarrier, kordo.init_nbarrier, kordo.nbarrier_arrive,
// kordo.nbarrier_wait, kordo.fence: named barriers and the memory fence.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SYNCOPS_TD
#define KORDO_SYNCOPS_TD

include "Kordo/IR/KordoOpBase.td"

#endif // KORDO_SYNCOPS_TD
