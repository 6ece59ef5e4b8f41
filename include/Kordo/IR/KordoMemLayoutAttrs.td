//===- KordoMemLayoutAttrs.td - Memory layout attribute of memory descriptors -*- tablegen -*-===//
#ifndef KORDO_MEMLAYOUTATTRS_TD
#define KORDO_MEMLAYOUTATTRS_TD

include "Kordo/IR/KordoDialect.td"

#endif // KORDO_MEMLAYOUTATTRS_TD
