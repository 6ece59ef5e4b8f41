//===- BytecodeFuzzer.cpp - fuzz target for the bytecode form ---*- C++ -*-===//
//
// Reads the input as bytecode and verifies it. A valid module must read back
// from each of its printed forms to the same text; an invalid one is printed
// as a diagnostic would show it.
//
//===----------------------------------------------------------------------===//
#include "FuzzCommon.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/MemoryBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  kordo_fuzz::FuzzContext context;
  // Sections may ask for an alignment; give the reader a buffer whose start
  // does not depend on where the fuzzer keeps its copy.
  std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
      llvm::WritableMemoryBuffer::getNewUninitMemBuffer(size, "input",
                                                        llvm::Align(16));
  std::copy(data, data + size, buffer->getBufferStart());
  Block block;
  ParserConfig config(&context.get(), /*verifyAfterParse=*/false);
  if (failed(readBytecodeFile(buffer->getMemBufferRef(), &block, config)))
    return 0;
  OwningOpRef<ModuleOp> module =
      detail::constructContainerOpForParserIfNecessary<ModuleOp>(
          &block, &context.get(), UnknownLoc::get(&context.get()));
  if (!module)
    return 0;
  if (failed(verify(*module))) {
    kordo_fuzz::printInvalid(*module);
    return 0;
  }
  kordo_fuzz::checkRoundTrips(*module);
  return 0;
}
