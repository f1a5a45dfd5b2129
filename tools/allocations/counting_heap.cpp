#include "tools/allocations/counting_heap.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define UPDRAFT_HEAP_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define UPDRAFT_HEAP_SANITIZED 1
#endif
#endif

// The C library's allocator under its own names (glibc exports them for
// allocators that wrap it): forwarding to these can never come back here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace updraft {

#ifdef UPDRAFT_HEAP_SANITIZED

bool CountingHeap::available() { return false; }
long CountingHeap::allocations() { return 0; }
void CountingHeap::KeepStacks(bool) {}
int CountingHeap::stacksKept() { return 0; }
int CountingHeap::stacksMissed() { return 0; }
void CountingHeap::PrintStack(int, std::FILE*, int) {}
const char* CountingHeap::Site(int, char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "?");
  return buffer;
}

}  // namespace updraft

#else

namespace {
namespace FILE_LOCAL {

// Constant-initialised: the allocator runs before any constructor of the program.
std::atomic<long> allocations{0};
std::atomic<bool> keeping{false};
std::atomic<int> nextStack{0};
std::atomic<int> missed{0};
void* frames[CountingHeap::kMaxStacks][CountingHeap::kStackDepth];
int depths[CountingHeap::kMaxStacks];
// The unwinder may allocate (its first use loads a library): not kept, and
// never recursing.
thread_local bool unwinding = false;

void Counted() {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (!keeping.load(std::memory_order_relaxed) || unwinding) return;
  const int slot = nextStack.fetch_add(1, std::memory_order_relaxed);
  if (slot >= CountingHeap::kMaxStacks) {
    missed.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  unwinding = true;
  depths[slot] = backtrace(frames[slot], CountingHeap::kStackDepth);
  unwinding = false;
}

// The function's own qualified name in a demangled signature: without its
// parameters and without the return type a template's signature starts with.
std::string_view QualifiedName(std::string_view name) {
  int depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '(' && depth == 0) {
      if (name.substr(i).rfind("(anonymous namespace)", 0) == 0) {
        i += 20;
        continue;
      }
      return name.substr(begin, i - begin);
    } else if (c == ' ' && depth == 0 && name.substr(i + 1).rfind("const", 0) != 0) {
      begin = i + 1;
    }
  }
  return name.substr(begin);
}

// Frames of the allocator itself and of the C and C++ runtimes, which say
// nothing about who allocated.
bool RuntimeFrame(const char* object, const char* name) {
  if (object && (std::strstr(object, "libc.so") || std::strstr(object, "libstdc++") || std::strstr(object, "libgcc")))
    return true;
  if (!name) return false;
  const std::string_view own = QualifiedName(name);
  for (const char* prefix : {"std::", "__gnu_cxx::", "operator new", "operator delete", "updraft::CountingHeap",
                             "malloc", "calloc", "realloc", "memalign", "posix_memalign", "aligned_alloc", "valloc",
                             "pvalloc", "__libc_"})
    if (own.rfind(prefix, 0) == 0 || std::string_view(name).rfind(prefix, 0) == 0) return true;
  return false;
}

// The demangled name of `address` into `out` (its library's name when it
// has none), and whether a name was found.
bool Describe(void* address, char* out, int size, const char** object) {
  Dl_info info{};
  *object = nullptr;
  if (!dladdr(address, &info)) {
    std::snprintf(out, static_cast<std::size_t>(size), "%p", address);
    return false;
  }
  *object = info.dli_fname;
  if (!info.dli_sname) {
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    std::snprintf(out, static_cast<std::size_t>(size), "%s+0x%lx", info.dli_fname ? info.dli_fname : "?",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address) - base));
    return false;
  }
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  std::snprintf(out, static_cast<std::size_t>(size), "%s", status == 0 && demangled ? demangled : info.dli_sname);
  std::free(demangled);
  return true;
}

}  // namespace FILE_LOCAL
}  // namespace

bool CountingHeap::available() { return true; }

long CountingHeap::allocations() { return FILE_LOCAL::allocations.load(std::memory_order_relaxed); }

void CountingHeap::KeepStacks(bool on) {
  if (on) {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before a stack is kept
    FILE_LOCAL::nextStack.store(0);
    FILE_LOCAL::missed.store(0);
  }
  FILE_LOCAL::keeping.store(on);
}

int CountingHeap::stacksKept() {
  const int n = FILE_LOCAL::nextStack.load();
  return n < kMaxStacks ? n : kMaxStacks;
}

int CountingHeap::stacksMissed() { return FILE_LOCAL::missed.load(); }

void CountingHeap::PrintStack(int index, std::FILE* out, int maxLines) {
  if (index < 0 || index >= stacksKept()) return;
  char name[512];
  bool inside = true;  // still in the allocator's own frames
  for (int i = 1; i < FILE_LOCAL::depths[index]; ++i) {  // 0: the counting itself
    const char* object = nullptr;
    const bool named = FILE_LOCAL::Describe(FILE_LOCAL::frames[index][i], name, sizeof name, &object);
    if (inside && FILE_LOCAL::RuntimeFrame(object, named ? name : nullptr)) continue;
    inside = false;
    if (maxLines-- <= 0) break;
    std::fprintf(out, "    %s\n", name);
  }
}

const char* CountingHeap::Site(int index, char* buffer, int size) {
  std::snprintf(buffer, static_cast<std::size_t>(size), "?");
  if (index < 0 || index >= stacksKept()) return buffer;
  for (int i = 0; i < FILE_LOCAL::depths[index]; ++i) {
    const char* object = nullptr;
    const bool named = FILE_LOCAL::Describe(FILE_LOCAL::frames[index][i], buffer, size, &object);
    if (named && !FILE_LOCAL::RuntimeFrame(object, buffer)) return buffer;
  }
  std::snprintf(buffer, static_cast<std::size_t>(size), "?");
  return buffer;
}

}  // namespace updraft

// ---- The C library's allocation functions, counted -------------------------------------------

extern "C" {

void* malloc(std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_malloc(size);
}

void free(void* p) { __libc_free(p); }

void* calloc(std::size_t count, std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
  // A realloc to nothing frees; any other may move the block to new memory.
  if (p && size == 0) {
    __libc_free(p);
    return nullptr;
  }
  updraft::FILE_LOCAL::Counted();
  return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(p, bytes);
}

void* memalign(std::size_t alignment, std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  // A power of two and a multiple of the size of a pointer, as the C library asks.
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  updraft::FILE_LOCAL::Counted();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
  updraft::FILE_LOCAL::Counted();
  return __libc_pvalloc(size);
}

}  // extern "C"

#endif
