//===- KordoOps.td - Kordo operations ----------------------*- tablegen -*-===//
#ifndef KORDO_OPS_TD
#define KORDO_OPS_TD

include "Kordo/IR/KordoTypes.td"
include "Kordo/IR/KordoConstraints.td"
include "mlir/Interfaces/SideEffectInterfaces.td"
include "mlir/Interfaces/ViewLikeInterface.td"
include "mlir/IR/BuiltinAttributes.td"

#endif // KORDO_OPS_TD
