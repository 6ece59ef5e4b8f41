//===- KordoTypes.td - Kordo types -------------------------*- tablegen -*-===//
#ifndef KORDO_TYPES_TD
#define KORDO_TYPES_TD

include "Kordo/IR/KordoAttrs.td"
include "mlir/IR/BuiltinTypeInterfaces.td"

def Kordo_Nbarrier : Kordo_Type<"Nbarrier", "nbarrier"> {
  let summary = "A type representing a named barrier.";
}

#endif // KORDO_TYPES_TD
