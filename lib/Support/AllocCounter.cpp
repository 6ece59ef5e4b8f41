//===- AllocCounter.cpp - heap allocation counter -------------------------===//
//
// LLVM's containers grow with malloc/realloc rather than operator new
// (SmallVector among them), and operator new ends in malloc, so counting the
// C allocation functions sees every heap allocation of the process. They are
// replaced here and forwarded to the C library's own allocator, which the
// executable then exports to every shared library of the process. Under
// AddressSanitizer its allocator owns malloc, and its allocation hook does
// the counting instead. Without glibc, only operator new is counted.
//
//===----------------------------------------------------------------------===//
#include "AllocCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int64_t> allocationCount{0};

inline void countOne() {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

int64_t kordo_support::heapAllocations() {
  return allocationCount.load(std::memory_order_relaxed);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORDO_COUNT_WITH_SANITIZER_HOOK 1
#endif
#endif

#if defined(KORDO_COUNT_WITH_SANITIZER_HOOK)
#include <sanitizer/allocator_interface.h>
namespace {
void onSanitizerAlloc(const volatile void *, size_t) { countOne(); }
void onSanitizerFree(const volatile void *) {}
// The runtime installs hooks only in pairs.
[[maybe_unused]] const int hookInstalled =
    __sanitizer_install_malloc_and_free_hooks(onSanitizerAlloc,
                                              onSanitizerFree);
} // namespace

#elif defined(__GLIBC__)
// The C allocator entry points. Blocks of glibc's allocator, whose free()
// releases them whoever calls it.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *ptr, size_t size);
void *__libc_memalign(size_t align, size_t size);
void __libc_free(void *ptr);

void *malloc(size_t size) {
  countOne();
  return __libc_malloc(size);
}
void *calloc(size_t count, size_t size) {
  countOne();
  return __libc_calloc(count, size);
}
void *realloc(void *ptr, size_t size) {
  countOne();
  return __libc_realloc(ptr, size);
}
void *aligned_alloc(size_t align, size_t size) {
  countOne();
  return __libc_memalign(align, size);
}
void *memalign(size_t align, size_t size) {
  countOne();
  return __libc_memalign(align, size);
}
int posix_memalign(void **result, size_t align, size_t size) {
  countOne();
  void *p = __libc_memalign(align, size);
  if (!p)
    return ENOMEM;
  *result = p;
  return 0;
}
void free(void *ptr) { __libc_free(ptr); }
}

#else
// No way to reach the C allocator underneath: count operator new alone.
namespace {
void *rawAlloc(size_t size) { return std::malloc(size ? size : 1); }
void *rawAlignedAlloc(size_t size, size_t align) {
  // aligned_alloc wants a size that is a multiple of the alignment.
  size = (size + align - 1) / align * align;
  return std::aligned_alloc(align, size ? size : align);
}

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

void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
void operator delete[](void *p, size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept {
  std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void *p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void *p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void *p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void *p, std::align_val_t,
                     const std::nothrow_t &) noexcept {
  std::free(p);
}
void operator delete[](void *p, std::align_val_t,
                       const std::nothrow_t &) noexcept {
  std::free(p);
}
#endif
