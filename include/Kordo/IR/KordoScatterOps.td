//===- KordoScatterOps.td - per-lane memory ops ------------*- tablegen -*-===//
//
// kordo.load, kordo.store, kordo.prefetch, kordo.atomic_rmw: per-lane
// gathers, scatters, prefetches and atomic read-modify-writes.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SCATTEROPS_TD
#define KORDO_SCATTEROPS_TD

include "Kordo/IR/KordoOpBase.td"

#endif // KORDO_SCATTEROPS_TD
