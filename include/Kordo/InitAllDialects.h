//===- InitAllDialects.h - kordo and its neighbours -------------*- C++ -*-===//
//
// The dialects that kernels written with kordo mix with it, registered the
// same way by kordo-opt, the fuzz targets, the benchmarks and any client
// tool that wants what kordo-opt reads.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_INITALLDIALECTS_H
#define KORDO_INITALLDIALECTS_H

#include "Kordo/IR/Kordo.h"
#include "Tavo/TavoDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Arith/IR/ValueBoundsOpInterfaceImpl.h"
#include "mlir/Dialect/ControlFlow/IR/ControlFlow.h"
#include "mlir/Dialect/Func/Extensions/InlinerExtension.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/GPU/IR/GPUDialect.h"
#include "mlir/Dialect/GPU/IR/ValueBoundsOpInterfaceImpl.h"
#include "mlir/Dialect/Index/IR/IndexDialect.h"
#include "mlir/Dialect/Math/IR/Math.h"
#include "mlir/Dialect/MemRef/IR/MemRef.h"
#include "mlir/Dialect/MemRef/IR/ValueBoundsOpInterfaceImpl.h"
#include "mlir/Dialect/SCF/IR/SCF.h"
#include "mlir/Dialect/SCF/IR/ValueBoundsOpInterfaceImpl.h"
#include "mlir/Dialect/Vector/IR/ValueBoundsOpInterfaceImpl.h"
#include "mlir/Dialect/Vector/IR/VectorOps.h"
#include "mlir/IR/DialectRegistry.h"

namespace mlir::kordo {

/// Adds kordo, the address-space dialect and the upstream dialects that
/// kernels use beside kordo (builtin is always there) to `registry`, with
/// their inliner and value-bounds extensions.
inline void registerAllDialects(DialectRegistry &registry) {
  registry.insert<KordoDialect, tavo::TavoDialect, arith::ArithDialect,
                  cf::ControlFlowDialect, func::FuncDialect, gpu::GPUDialect,
                  index::IndexDialect, math::MathDialect, memref::MemRefDialect,
                  scf::SCFDialect, vector::VectorDialect>();
  func::registerInlinerExtension(registry);
  arith::registerValueBoundsOpInterfaceExternalModels(registry);
  gpu::registerValueBoundsOpInterfaceExternalModels(registry);
  memref::registerValueBoundsOpInterfaceExternalModels(registry);
  scf::registerValueBoundsOpInterfaceExternalModels(registry);
  vector::registerValueBoundsOpInterfaceExternalModels(registry);
}

} // namespace mlir::kordo

#endif // KORDO_INITALLDIALECTS_H
