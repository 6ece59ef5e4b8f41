//===- AllocCounter.h - heap allocation counter for benchmarks --*- C++ -*-===//
//
// The benchmark binary replaces the global allocation functions (operator
// new and the C allocator entry points) so that every heap allocation made
// in the process, by MLIR and LLVM as well, is counted.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_BENCH_ALLOCCOUNTER_H
#define KORDO_BENCH_ALLOCCOUNTER_H

#include <cstdint>

namespace kordo_bench {

/// Number of heap allocations made so far by the process (operator new,
/// malloc, calloc, realloc and the aligned variants).
uint64_t heapAllocations();

} // namespace kordo_bench

#endif // KORDO_BENCH_ALLOCCOUNTER_H
