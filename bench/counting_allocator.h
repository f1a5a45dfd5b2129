#pragma once
// Replaces the global allocator with one that counts, so a benchmark can
// report the heap allocations per frame. Include it from exactly one source
// file of a benchmark executable: it defines the replaceable operators.
//
// With `bench::stacks.on` set, the call stack of each allocation is kept as
// well (in fixed storage, up to kMax of them), so a benchmark can show where
// a frame allocates.
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};

struct AllocationStacks {
  static constexpr int kDepth = 24;
  static constexpr int kMax = 256;
  void* frames[kMax][kDepth];
  int depth[kMax];
  int count = 0;
  int missed = 0;  // allocations past kMax
  bool on = false;
  bool inside = false;  // backtrace itself may allocate once
};
inline AllocationStacks stacks;

inline void Record() {
  AllocationStacks& s = stacks;
  if (!s.on || s.inside) return;
  if (s.count >= AllocationStacks::kMax) {
    ++s.missed;
    return;
  }
  s.inside = true;
  s.depth[s.count] = backtrace(s.frames[s.count], AllocationStacks::kDepth);
  ++s.count;
  s.inside = false;
}
}  // namespace bench

// The counting allocator pairs malloc with free; GCC cannot see that the
// replaced operator new is the malloc one and warns at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  bench::Record();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
