//===- LayoutTransformBench.cpp - cost of layout transforms and coordinates
//===//
//
// The dimension transforms and the distributed-coordinate computations of
// DistributeLayoutAttr, per call, on the layouts of LayoutBench.cpp. The
// emitted forms create operations; those are counted with the call.
//
//===----------------------------------------------------------------------===//
#include "Bench.h"
#include "LayoutBenchSupport.h"

using namespace kordo_bench;

// Crosses the ten queries below with the seven layout cases, giving 70 benchmarks with names such
// as "layout/dropDims/wg_6d".
void kordo_bench::registerLayoutTransformBenchmarks(MLIRContext &ctx) {
  // The emitting lambdas copy this pointer and run after this function has returned, so the
  // context must outlive the benchmark run.
  MLIRContext *c = &ctx;
  // A local array is enough, since registration copies each query into the benchmark's own
  // closure.
  const std::pair<const char *, LayoutQuery> queries[] = {
      {"setUnitDimData",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.setUnitDimData(l.unitDims); });
       }},
      {"setUnitDimLayout",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.setUnitDimLayout(l.unitDims); });
       }},
      {"setDimData",
       [](benchmark::State &s, const LayoutCase &l) {
         // This transform takes a single dimension, so just the first of unitDims is passed: 5 for
         // wg_6d, 0 for slice_of_wg_2d.
         perCall(s,
                 [&] { return l.layout.setDimData(l.unitDims[0], -1, 4, -1); });
       }},
      {"dropDims",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.dropDims(l.dropDims); });
       }},
      {"collapseDims",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.collapseDims(l.collapseDims); });
       }},
      {"expandDim",
       [](benchmark::State &s, const LayoutCase &l) {
         // For wg_2d this splits dim 1, of extent 64, into 4 x 16.
         perCall(
             s, [&] { return l.layout.expandDim(l.expandDim, l.expandShape); });
       }},
      {"transposeDims",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.transposeDims(l.perm); });
       }},
      {"computeStaticDistributedCoords",
       [](benchmark::State &s, const LayoutCase &l) {
         // The id is the constant 5 and no builder is passed, so the plain per-call loop serves.
         perCall(s, [&] {
           return l.layout.computeStaticDistributedCoords(5, l.shape);
         });
       }},
      {"delinearizeId",
       [c](benchmark::State &s, const LayoutCase &l) {
         // Here the id is a block argument, and the operations built from it pile up until
         // perEmittingCall clears the block.
         perEmittingCall(s, *c, [&](OpBuilder &b, Location loc, Value id) {
           return l.layout.delinearizeId(b, loc, id);
         });
       }},
      {"computeDistributedCoords",
       [c](benchmark::State &s, const LayoutCase &l) {
         perEmittingCall(s, *c, [&](OpBuilder &b, Location loc, Value id) {
           return l.layout.computeDistributedCoords(b, loc, id, l.shape);
         });
       }},
  };
  registerLayoutQueries(ctx, queries);
}
