#pragma once
// A process-wide count of heap allocations, for the programs that check the
// game allocates nothing while it plays (a test, the benchmarks).
//
// Linking counting_heap.cpp into an executable (the CMake object library
// `updraft_counting_heap`) defines the C library's allocation functions in
// that executable: malloc, calloc, realloc, reallocarray, free, memalign,
// posix_memalign, aligned_alloc, valloc and pvalloc. The dynamic linker binds
// every library's calls to them (the C library's own strdup, fopen and the
// C++ library's operator new in all its forms go through malloc), so every
// allocation of every thread is counted; each then forwards to the C
// library's allocator.
//
// Under AddressSanitizer or ThreadSanitizer the sanitizer owns the allocator
// and these functions are not defined: available() is false there.
#include <cstdio>

namespace updraft {

class CountingHeap {
 public:
  /// Whether allocations are counted in this program.
  static bool available();
  /// Allocations (malloc, calloc, realloc, the aligned forms; operator new
  /// through them) on every thread since the program started.
  static long allocations();

  /// Keeps the call stack of each allocation made while on, on any thread,
  /// up to kMaxStacks of them (fixed storage: keeping one allocates nothing).
  /// Turning it on forgets the stacks kept before.
  static void KeepStacks(bool on);
  static constexpr int kMaxStacks = 64;
  static constexpr int kStackDepth = 32;
  /// Stacks kept since KeepStacks(true) (at most kMaxStacks).
  static int stacksKept();
  /// Allocations made while keeping stacks whose stack found no room.
  static int stacksMissed();
  /// Writes kept stack `index` to `out`, one demangled frame a line, skipping
  /// the allocator's own frames. Allocates: call it with stacks off.
  static void PrintStack(int index, std::FILE* out, int maxLines = 16);
  /// The first frame of stack `index` outside the allocator, the C and C++
  /// libraries: the game's own code that allocated ("?" when none has a name).
  static const char* Site(int index, char* buffer, int size);
};

}  // namespace updraft
