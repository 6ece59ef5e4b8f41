//===- ScatterOpsCases.cpp - benchmark cases of the per-lane memory ops ---===//
#include "IRCases.h"

llvm::ArrayRef<kordo_bench::IRCase> kordo_bench::scatterOpsCases() {
  return {};
}
