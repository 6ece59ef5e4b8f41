//===- SyncOpsCases.cpp - benchmark cases of the barriers and the fence ---===//
#include "IRCases.h"

llvm::ArrayRef<kordo_bench::IRCase> kordo_bench::syncOpsCases() { return {}; }
