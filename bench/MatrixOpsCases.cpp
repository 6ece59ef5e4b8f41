//===- MatrixOpsCases.cpp - benchmark cases of the matrix ops ---===//
#include "IRCases.h"

llvm::ArrayRef<kordo_bench::IRCase> kordo_bench::matrixOpsCases() { return {}; }
