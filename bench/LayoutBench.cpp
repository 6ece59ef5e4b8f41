//===- LayoutBench.cpp - cost and heap allocations of layout queries ------===//
//
// The queries of DistributeLayoutAttr are timed per call, through the
// interface, on layouts of the levels that occur in practice and on a
// six-dimensional layout, the largest rank that must stay free of heap
// allocation. The benchmark names are "layout/<query>/<layout>".
//
//===----------------------------------------------------------------------===//
#include "Bench.h"
#include "LayoutBenchSupport.h"

using namespace kordo_bench;

// Builds a table that pairs the query part of each benchmark name with a function timing that
// query, then hands it to registerLayoutQueries together with the context. Each function receives
// its layout case as an argument, so one entry serves any layout, and a new query needs only a new
// row.
void kordo_bench::registerLayoutBenchmarks(MLIRContext &ctx) {
  // The outer lambdas capture nothing and work only from their parameters, so they hold no
  // reference to this function's locals. The inner ones capture by reference, which is enough
  // while perCall runs inside the outer call.
  const std::pair<const char *, LayoutQuery> queries[] = {
      {"isForWorkgroup",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.isForWorkgroup(); });
       }},
      {"getRank",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getRank(); });
       }},
      {"getNumSubgroups",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getNumSubgroups(); });
       }},
      {"getEffectiveSgLayoutAsInt",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getEffectiveSgLayoutAsInt(); });
       }},
      {"getEffectiveInstDataAsInt",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getEffectiveInstDataAsInt(); });
       }},
      {"getEffectiveLaneLayoutAsInt",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getEffectiveLaneLayoutAsInt(); });
       }},
      {"getEffectiveLaneDataAsInt",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getEffectiveLaneDataAsInt(); });
       }},
      {"getEffectiveOrderAsInt",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.getEffectiveOrderAsInt(); });
       }},
      {"computeDistributedShape",
       [](benchmark::State &s, const LayoutCase &l) {
         // The shape comes from the case, since a layout alone doesn't say what is being
         // distributed.
         perCall(s, [&] { return l.layout.computeDistributedShape(l.shape); });
       }},
      {"isDistributable",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.isDistributable(l.shape); });
       }},
      {"dropSgLayoutAndData",
       [](benchmark::State &s, const LayoutCase &l) {
         // Attributes are immutable, so dropping fields leaves l.layout as it was and each
         // iteration starts from the same input.
         perCall(s, [&] { return l.layout.dropSgLayoutAndData(); });
       }},
      {"dropInstData",
       [](benchmark::State &s, const LayoutCase &l) {
         perCall(s, [&] { return l.layout.dropInstData(); });
       }},
      {"isEqualTo",
       [](benchmark::State &s, const LayoutCase &l) {
         // Both operands are the same attribute, so this measures the equal outcome, not a
         // mismatch.
         perCall(s, [&] { return l.layout.isEqualTo(l.layout); });
       }},
  };
  // main runs the benchmarks after this function returns, when the local table no longer exists.
  registerLayoutQueries(ctx, queries);
}
