//===- TextFuzzer.cpp - fuzz target for the textual form --------*- C++ -*-===//
//
// Parses the input as a module and verifies it. A valid module must read back
// from each of its printed forms to the same text; an invalid one is printed
// as a diagnostic would show it.
//
//===----------------------------------------------------------------------===//
#include "BytecodeFormat.h"
#include "FuzzCommon.h"

#include <cstddef>
#include <cstdint>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  llvm::StringRef text(reinterpret_cast<const char *>(data), size);
  if (kordo_fuzz::mayHoldDenseArrayOfIndex(text))
    return 0;
  // Tests may feed kordo operations from unregistered ones.
  kordo_fuzz::FuzzContext context(/*allowUnregistered=*/true);
  // Bytecode is read as kordo-opt reads it, and skipped on the same grounds
  // as in the bytecode target.
  if (kordo_fuzz::bytecode::mayTripBytecodeReader(text, context.get()))
    return 0;
  OwningOpRef<ModuleOp> module =
      kordo_fuzz::parseText(context.get(), text, "input");
  if (!module)
    return 0;
  kordo_fuzz::checkModule(*module);
  return 0;
}
