//===- AllocCounter.h - heap allocation counter -----------------*- C++ -*-===//
//
// An executable that compiles AllocCounter.cpp (the CMake function
// kordo_add_allocation_counter adds it) counts every heap allocation made in
// the process, by MLIR and LLVM as well. The benchmarks and the layout unit
// tests use it.
//
//===----------------------------------------------------------------------===//
#ifndef KORDO_SUPPORT_ALLOCCOUNTER_H
#define KORDO_SUPPORT_ALLOCCOUNTER_H

#include <cstdint>

namespace kordo_support {

/// Number of heap allocations made so far by the process (operator new,
/// malloc, calloc, realloc and the aligned variants).
int64_t heapAllocations();

} // namespace kordo_support

#endif // KORDO_SUPPORT_ALLOCCOUNTER_H
