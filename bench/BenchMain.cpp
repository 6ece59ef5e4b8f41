//===- BenchMain.cpp - entry point of kordo-bench -------------------------===//
#include "AllocCounter.h"
#include "Bench.h"

#include "Kordo/InitAllDialects.h"

#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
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

  // Instead of benchmarking, write the modules of the IR cases for a tool to
  // be measured on (bench/opt_print.py), at the sizes given as a
  // comma-separated list.
  if (const char *dir = std::getenv("KORDO_BENCH_WRITE_MODULES")) {
    llvm::SmallVector<int64_t> sizes;
    llvm::SmallVector<llvm::StringRef> fields;
    const char *list = std::getenv("KORDO_BENCH_MODULE_SIZES");
    llvm::StringRef(list ? list : "0,4000").split(fields, ',');
    for (llvm::StringRef field : fields) {
      int64_t size;
      if (field.trim().getAsInteger(10, size) || size < 0) {
        llvm::errs() << "KORDO_BENCH_MODULE_SIZES: not a size: " << field
                     << "\n";
        return 1;
      }
      sizes.push_back(size);
    }
    return kordo_bench::writeIRModules(ctx, dir, sizes) ? 0 : 1;
  }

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
