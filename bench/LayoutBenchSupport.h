//===- LayoutBenchSupport.h - shared parts of the layout benchmarks -*- C++
//-*-===//
#ifndef KORDO_BENCH_LAYOUTBENCHSUPPORT_H
#define KORDO_BENCH_LAYOUTBENCHSUPPORT_H

#include "AllocCounter.h"
#include "Bench.h"

#include "Kordo/IR/Kordo.h"

#include "mlir/IR/Block.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/MLIRContext.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace kordo_bench {
using namespace mlir;
using namespace mlir::kordo;

using Dims = SmallVector<int64_t, 6>;

struct LayoutCase {
  std::string name;
  DistributeLayoutAttr layout;
  /// A shape that the layout distributes.
  Dims shape;
  /// Arguments of the transforms, chosen valid for the layout's rank.
  Dims unitDims;
  Dims dropDims;
  Dims collapseDims;
  int64_t expandDim;
  Dims expandShape;
  Dims perm;
};

inline DenseI32ArrayAttr arr(MLIRContext &ctx, ArrayRef<int> v) {
  return DenseI32ArrayAttr::get(&ctx, v);
}

/// The layouts the benchmarks run on, built once and kept for the whole run
/// (the registered benchmarks refer to them).
inline const std::vector<LayoutCase> &layoutCases(MLIRContext &ctx) {
  static std::vector<LayoutCase> cases;
  if (!cases.empty())
    return cases;
  auto lane2d =
      LayoutAttr::get(&ctx, ArrayRef<int>{1, 16}, ArrayRef<int>{1, 1});
  cases.push_back(
      {"lane_2d", lane2d, {8, 16}, {1}, {0}, {0, 1}, 1, {4, 4}, {1, 0}});
  auto instLane = LayoutAttr::get(&ctx, ArrayRef<int>{8, 16},
                                  ArrayRef<int>{1, 16}, ArrayRef<int>{1, 1});
  cases.push_back({"inst_lane_2d",
                   instLane,
                   {32, 32},
                   {1},
                   {0},
                   {0, 1},
                   1,
                   {4, 8},
                   {1, 0}});
  auto wg = LayoutAttr::get(&ctx, arr(ctx, {2, 2}), arr(ctx, {32, 32}),
                            arr(ctx, {8, 16}), arr(ctx, {1, 16}),
                            arr(ctx, {1, 1}), DenseI32ArrayAttr());
  cases.push_back(
      {"wg_2d", wg, {64, 64}, {1}, {0}, {0, 1}, 1, {4, 16}, {1, 0}});
  auto slice =
      SliceAttr::get(&ctx, wg, DenseI64ArrayAttr::get(&ctx, {int64_t(1)}));
  cases.push_back(
      {"slice_of_wg_2d", slice, {64}, {0}, {0}, {0}, 0, {2, 32}, {0}});
  auto wg6 = LayoutAttr::get(
      &ctx, arr(ctx, {1, 1, 1, 1, 2, 2}), arr(ctx, {1, 1, 1, 1, 32, 32}),
      arr(ctx, {1, 1, 1, 1, 8, 16}), arr(ctx, {1, 1, 1, 1, 1, 16}),
      arr(ctx, {1, 1, 1, 1, 1, 1}), arr(ctx, {0, 1, 2, 3, 4, 5}));
  // Its expansion keeps the rank at six: a seventh dimension would outgrow
  // the lists' inline storage by design.
  cases.push_back({"wg_6d",
                   wg6,
                   {1, 1, 1, 1, 64, 64},
                   {5},
                   {0},
                   {4, 5},
                   0,
                   {1},
                   {5, 4, 3, 2, 1, 0}});
  // Four slices, each removing its first dim, leave the last two of wg_6d.
  DistributeLayoutAttr chain4 = wg6;
  for (int level = 0; level < 4; ++level)
    chain4 = SliceAttr::get(&ctx, chain4,
                            DenseI64ArrayAttr::get(&ctx, {int64_t(0)}));
  cases.push_back(
      {"slice4_of_wg_6d", chain4, {64, 64}, {1}, {0}, {0, 1}, 0, {1}, {1, 0}});
  // The deepest chain that text may hold, over a lane layout: the innermost
  // slice removes dim 0 and the others nothing.
  DistributeLayoutAttr deep = SliceAttr::get(
      &ctx,
      LayoutAttr::get(&ctx, ArrayRef<int>{1, 1, 16}, ArrayRef<int>{1, 1, 1}),
      DenseI64ArrayAttr::get(&ctx, {int64_t(0)}));
  for (int64_t level = 1; level < kMaxSliceDepth; ++level)
    deep = SliceAttr::get(&ctx, deep, DenseI64ArrayAttr::get(&ctx, {}));
  cases.push_back({"slice_chain_at_limit",
                   deep,
                   {8, 16},
                   {1},
                   {0},
                   {0, 1},
                   1,
                   {4, 4},
                   {1, 0}});
  return cases;
}

inline void countPerCall(benchmark::State &state, int64_t allocs) {
  state.counters["ns_per_call"] =
      benchmark::Counter(1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                   benchmark::Counter::kInvert);
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}

/// Times one call of `f` per iteration. The first call happens before the
/// count starts, so that attributes a transform builds are already uniqued:
/// a pass calls these on layouts that exist.
template <typename F> void perCall(benchmark::State &state, F f) {
  {
    auto warm = f();
    benchmark::DoNotOptimize(warm);
  }
  int64_t before = kordo_support::heapAllocations();
  for (auto _ : state) {
    auto r = f();
    benchmark::DoNotOptimize(r);
  }
  countPerCall(state, kordo_support::heapAllocations() - before);
}

/// The coordinate computations that emit IR: the operations they create go
/// into one block, emptied (untimed) every 64 calls.
template <typename F>
void perEmittingCall(benchmark::State &state, MLIRContext &ctx, F f) {
  Block block;
  Value id = block.addArgument(IndexType::get(&ctx), UnknownLoc::get(&ctx));
  OpBuilder b(&ctx);
  b.setInsertionPointToEnd(&block);
  Location loc = UnknownLoc::get(&ctx);
  {
    auto warm = f(b, loc, id);
    benchmark::DoNotOptimize(warm);
  }
  block.clear();
  int64_t before = kordo_support::heapAllocations();
  int64_t untimed = 0;
  int64_t k = 0;
  for (auto _ : state) {
    auto r = f(b, loc, id);
    benchmark::DoNotOptimize(r);
    if (++k % 64 == 0) {
      state.PauseTiming();
      int64_t at = kordo_support::heapAllocations();
      block.clear();
      untimed += kordo_support::heapAllocations() - at;
      state.ResumeTiming();
    }
  }
  int64_t allocs = kordo_support::heapAllocations() - before - untimed;
  block.clear();
  countPerCall(state, allocs);
}

using LayoutQuery = std::function<void(benchmark::State &, const LayoutCase &)>;

/// Registers "layout/<query>/<layout>" for every query and layout case.
inline void
registerLayoutQueries(MLIRContext &ctx,
                      ArrayRef<std::pair<const char *, LayoutQuery>> queries) {
  for (const auto &[qname, query] : queries) {
    for (const LayoutCase &l : layoutCases(ctx)) {
      std::string name = std::string("layout/") + qname + "/" + l.name;
      const LayoutCase *lp = &l;
      LayoutQuery q = query;
      addMinStatistic(benchmark::RegisterBenchmark(
          name.c_str(), [q, lp](benchmark::State &state) { q(state, *lp); }));
    }
  }
}

} // namespace kordo_bench

#endif // KORDO_BENCH_LAYOUTBENCHSUPPORT_H
