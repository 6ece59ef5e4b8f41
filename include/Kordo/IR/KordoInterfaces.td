//===- KordoInterfaces.td - Kordo interfaces ---------------*- tablegen -*-===//
#ifndef KORDO_INTERFACES_TD
#define KORDO_INTERFACES_TD

include "mlir/IR/OpBase.td"

#endif // KORDO_INTERFACES_TD
