//===- SharedMemOpsCases.cpp - benchmark cases of the shared-memory ops ---===//
#include "IRCases.h"

llvm::ArrayRef<kordo_bench::IRCase> kordo_bench::sharedMemOpsCases() {
  return {};
}
