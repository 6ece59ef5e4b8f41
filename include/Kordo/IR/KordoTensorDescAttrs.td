//===- KordoTensorDescAttrs.td - Block encoding attribute of tensor descriptors -*- tablegen -*-===//
#ifndef KORDO_TENSORDESCATTRS_TD
#define KORDO_TENSORDESCATTRS_TD

include "Kordo/IR/KordoDialect.td"

#endif // KORDO_TENSORDESCATTRS_TD
