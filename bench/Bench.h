//===- Bench.h - registration of the kordo benchmarks -----------*- C++ -*-===//
#ifndef KORDO_BENCH_BENCH_H
#define KORDO_BENCH_BENCH_H

#include "llvm/ADT/ArrayRef.h"

#include <cstdint>
#include <string>

namespace mlir {
class MLIRContext;
} // namespace mlir
namespace benchmark::internal {
class Benchmark;
} // namespace benchmark::internal

namespace kordo_bench {

/// Parse, verify, print and bytecode of kordo operations beside upstream
/// operations of the same operand shape.
void registerIRBenchmarks(mlir::MLIRContext &ctx);
/// Queries of DistributeLayoutAttr, per call, with heap allocations.
void registerLayoutBenchmarks(mlir::MLIRContext &ctx);
/// Transforms and coordinate computations of DistributeLayoutAttr.
void registerLayoutTransformBenchmarks(mlir::MLIRContext &ctx);

/// Adds the least of the repetitions as a statistic of `b`: other load on
/// the machine only ever adds time, so it is the steadiest estimate.
void addMinStatistic(benchmark::internal::Benchmark *b);

/// Drops the modules that the IR benchmarks keep; call before the context
/// is destroyed.
void releaseIRInputs();

/// Writes the module of each IR case that has a print phase, for each side
/// and each of `sizes`, as `dir/<case>.<side>.<N>.mlir`, for measuring a
/// tool on them (bench/opt_print.py); false when a file cannot be written.
bool writeIRModules(mlir::MLIRContext &ctx, const std::string &dir,
                    llvm::ArrayRef<int64_t> sizes);

} // namespace kordo_bench

#endif // KORDO_BENCH_BENCH_H
