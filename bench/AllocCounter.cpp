//===- AllocCounter.cpp - heap allocation counter for benchmarks ----------===//
//
// LLVM's containers grow with malloc/realloc rather than operator new
// (SmallVector among them), so counting operator new alone would miss the
// allocations that matter most for the layout queries. Both are replaced
// here and forwarded to the C library's own allocator, which the executable
// then exports to every shared library of the process.
//
//===----------------------------------------------------------------------===//
#include "AllocCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#define KORDO_BENCH_COUNT_C_ALLOCATOR 1
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void *__libc_memalign(size_t, size_t);
void __libc_free(void *);
}
#else
#define KORDO_BENCH_COUNT_C_ALLOCATOR 0
#endif

namespace {
std::atomic<uint64_t> allocationCount{0};

inline void countOne() { allocationCount.fetch_add(1, std::memory_order_relaxed); }

#if KORDO_BENCH_COUNT_C_ALLOCATOR
inline void *rawAlloc(size_t size) { return __libc_malloc(size ? size : 1); }
inline void *rawAlignedAlloc(size_t size, size_t align) {
  return __libc_memalign(align, size ? size : 1);
}
inline void rawFree(void *p) { __libc_free(p); }
#else
inline void *rawAlloc(size_t size) { return std::malloc(size ? size : 1); }
inline void *rawAlignedAlloc(size_t size, size_t align) {
  // aligned_alloc wants a size that is a multiple of the alignment.
  size = (size + align - 1) / align * align;
  return std::aligned_alloc(align, size ? size : align);
}
inline void rawFree(void *p) { std::free(p); }
#endif

void *newImpl(size_t size) {
  countOne();
  if (void *p = rawAlloc(size))
    return p;
  throw std::bad_alloc();
}

void *newAlignedImpl(size_t size, std::align_val_t align) {
  countOne();
  if (void *p = rawAlignedAlloc(size, static_cast<size_t>(align)))
    return p;
  throw std::bad_alloc();
}
} // namespace

uint64_t kordo_bench::heapAllocations() {
  return allocationCount.load(std::memory_order_relaxed);
}

void *operator new(size_t size) { return newImpl(size); }
void *operator new[](size_t size) { return newImpl(size); }
void *operator new(size_t size, const std::nothrow_t &) noexcept {
  countOne();
  return rawAlloc(size);
}
void *operator new[](size_t size, const std::nothrow_t &) noexcept {
  countOne();
  return rawAlloc(size);
}
void *operator new(size_t size, std::align_val_t align) {
  return newAlignedImpl(size, align);
}
void *operator new[](size_t size, std::align_val_t align) {
  return newAlignedImpl(size, align);
}
void *operator new(size_t size, std::align_val_t align,
                   const std::nothrow_t &) noexcept {
  countOne();
  return rawAlignedAlloc(size, static_cast<size_t>(align));
}
void *operator new[](size_t size, std::align_val_t align,
                     const std::nothrow_t &) noexcept {
  countOne();
  return rawAlignedAlloc(size, static_cast<size_t>(align));
}

void operator delete(void *p) noexcept { rawFree(p); }
void operator delete[](void *p) noexcept { rawFree(p); }
void operator delete(void *p, size_t) noexcept { rawFree(p); }
void operator delete[](void *p, size_t) noexcept { rawFree(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { rawFree(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { rawFree(p); }
void operator delete(void *p, std::align_val_t) noexcept { rawFree(p); }
void operator delete[](void *p, std::align_val_t) noexcept { rawFree(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept { rawFree(p); }
void operator delete[](void *p, size_t, std::align_val_t) noexcept {
  rawFree(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept {
  rawFree(p);
}
void operator delete[](void *p, std::align_val_t,
                       const std::nothrow_t &) noexcept {
  rawFree(p);
}

#if KORDO_BENCH_COUNT_C_ALLOCATOR
// The C allocator entry points. free() is glibc's own: these hand out
// blocks of the same allocator.
extern "C" {
void *malloc(size_t size) {
  countOne();
  return __libc_malloc(size);
}
void *calloc(size_t n, size_t size) {
  countOne();
  return __libc_calloc(n, size);
}
void *realloc(void *p, size_t size) {
  countOne();
  return __libc_realloc(p, size);
}
void *memalign(size_t align, size_t size) {
  countOne();
  return __libc_memalign(align, size);
}
void *aligned_alloc(size_t align, size_t size) {
  countOne();
  return __libc_memalign(align, size);
}
int posix_memalign(void **out, size_t align, size_t size) {
  countOne();
  void *p = __libc_memalign(align, size);
  if (!p)
    return 12; // ENOMEM
  *out = p;
  return 0;
}
}
#endif
