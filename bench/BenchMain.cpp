//===- BenchMain.cpp - entry point of kordo-bench -------------------------===//
#include "AllocCounter.h"
#include "Bench.h"

#include "Kordo/InitAllDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/SmallVector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

void kordo_bench::addMinStatistic(benchmark::internal::Benchmark *b) {
  b->ComputeStatistics("min", [](const std::vector<double> &v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
  });
}

/// Whether the counter sees a growth of an LLVM small vector, which
/// happens inside libLLVM through the C allocator.
static bool counterSeesSmallVectorGrowth() {
  int64_t before = kordo_support::heapAllocations();
  llvm::SmallVector<int64_t, 0> v;
  v.push_back(1);
  benchmark::DoNotOptimize(v.data());
  return kordo_support::heapAllocations() > before;
}

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;

  mlir::DialectRegistry registry;
  mlir::kordo::registerAllDialects(registry);
  // One thread: the numbers are per operation, and the allocation counts
  // must not pick up work done on a thread pool.
  mlir::MLIRContext ctx(registry, mlir::MLIRContext::Threading::DISABLED);
  ctx.loadAllAvailableDialects();

  kordo_bench::registerIRBenchmarks(ctx);
  kordo_bench::registerLayoutBenchmarks(ctx);
  kordo_bench::registerLayoutTransformBenchmarks(ctx);

  benchmark::AddCustomContext(
      "heap_counter", counterSeesSmallVectorGrowth()
                          ? "operator new and the C allocator"
                          : "operator new only (misses SmallVector growth)");
  benchmark::RunSpecifiedBenchmarks();
  kordo_bench::releaseIRInputs();
  benchmark::Shutdown();
  return 0;
}
