//===- KordoOptDialects.h - the dialects kordo-opt registers ----*- C++ -*-===//
//
// The fuzz targets and the benchmarks register the same dialects as
// kordo-opt, so that they read what the lit tests are written in.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_TOOLS_KORDOOPTDIALECTS_H
#define KORDO_TOOLS_KORDOOPTDIALECTS_H

#include "Kordo/IR/KordoDialect.h"
#include "Tavo/TavoDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/DialectRegistry.h"

namespace kordo_tools {

/// Adds kordo, tavo and the upstream dialects the tests use to `registry`.
inline void registerKordoOptDialects(mlir::DialectRegistry &registry) {
  registry.insert<mlir::kordo::KordoDialect, mlir::tavo::TavoDialect,
                  mlir::arith::ArithDialect, mlir::vector::VectorDialect,
                  mlir::memref::MemRefDialect, mlir::func::FuncDialect,
                  mlir::gpu::GPUDialect>();
}

} // namespace kordo_tools

#endif // KORDO_TOOLS_KORDOOPTDIALECTS_H
