//===- kordo-opt.cpp - driver for testing the kordo dialect -----*- C++ -*-===//
#include "Kordo/IR/KordoDialect.h"
#include "Tavo/TavoDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

int main(int argc, char **argv) {
  mlir::registerTransformsPasses();

  mlir::DialectRegistry registry;
  registry.insert<mlir::kordo::KordoDialect, mlir::tavo::TavoDialect,
                  mlir::arith::ArithDialect, mlir::vector::VectorDialect,
                  mlir::memref::MemRefDialect, mlir::func::FuncDialect,
                  mlir::gpu::GPUDialect>();
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "kordo dialect driver\n", registry));
}
