//===- KordoLayoutAttrs.td - Distribution layout attributes -*- tablegen -*-===//
#ifndef KORDO_LAYOUTATTRS_TD
#define KORDO_LAYOUTATTRS_TD

include "Kordo/IR/KordoDialect.td"

#endif // KORDO_LAYOUTATTRS_TD
