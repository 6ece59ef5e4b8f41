//===- kordo-opt.cpp - driver for trying kernels with kordo -----*- C++ -*-===//
#include "Kordo/InitAllDialects.h"

#include "mlir/Dialect/GPU/Transforms/Passes.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

// Registers the generic transform passes, the GPU passes and the kordo dialects before handing
// argc and argv to MlirOptMain, whose result asMainReturnCode turns into the exit status.
int main(int argc, char **argv) {
  mlir::registerTransformsPasses();
  mlir::registerGPUPasses();

  mlir::DialectRegistry registry;
  mlir::kordo::registerAllDialects(registry);
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "kordo dialect driver\n", registry));
}
