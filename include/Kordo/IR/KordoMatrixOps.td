//===- KordoMatrixOps.td - matrix and conversion ops -------*- tablegen -*-===//
//
// kordo.dpas, kordo.dpas_mx, kordo.convert_layout, kordo.truncf: matrix
// multiply-accumulate, layout conversion and float narrowing.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_MATRIXOPS_TD
#define KORDO_MATRIXOPS_TD

include "Kordo/IR/KordoOpBase.td"

#endif // KORDO_MATRIXOPS_TD
