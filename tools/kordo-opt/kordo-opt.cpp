//===- kordo-opt.cpp - driver for testing the kordo dialect -----*- C++ -*-===//
#include "KordoOptDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

int main(int argc, char **argv) {
  mlir::registerTransformsPasses();

  mlir::DialectRegistry registry;
  kordo_tools::registerKordoOptDialects(registry);
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "kordo dialect driver\n", registry));
}
