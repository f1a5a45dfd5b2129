#include "engine/core/routine.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <new>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The sanitizers watch each frame on the heap (GCC names them, clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif

// Routine frames by size class (64-byte steps up to 2 KiB), carved from one
// static arena and kept on free lists when they end: the few routines a
// game runs at once fit many times over.
class FramePool {
 public:
  static constexpr std::size_t kStep = 64, kClasses = 32, kArenaBytes = 256 * 1024;

  void* Take(std::size_t size) {
    const std::size_t c = (size + kStep - 1) / kStep;
    if (!kPoolFrames || c >= kClasses) return ::operator new(size);
    std::lock_guard<std::mutex> lock(mutex_);
    if (Free* f = free_[c]) {
      free_[c] = f->next;
      return f;
    }
    const std::size_t bytes = c * kStep;
    if (used_ + bytes > kArenaBytes) return ::operator new(size);
    void* p = arena_ + used_;
    used_ += bytes;
    return p;
  }

  void Give(void* p, std::size_t size) noexcept {
    const auto* b = static_cast<unsigned char*>(p);
    if (b < arena_ || b >= arena_ + kArenaBytes) {
      ::operator delete(p);
      return;
    }
    const std::size_t c = (size + kStep - 1) / kStep;
    std::lock_guard<std::mutex> lock(mutex_);
    free_[c] = new (p) Free{free_[c]};
  }

 private:
  struct Free {
    Free* next;
  };
  std::mutex mutex_;
  Free* free_[kClasses] = {};
  std::size_t used_ = 0;
  alignas(std::max_align_t) unsigned char arena_[kArenaBytes];
};

// Never destroyed: a routine may end during exit, after static destructors ran.
FramePool& Frames() {
  alignas(FramePool) static unsigned char storage[sizeof(FramePool)];
  static FramePool* pool = new (storage) FramePool;
  return *pool;
}

}  // namespace FILE_LOCAL
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return FILE_LOCAL::Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { FILE_LOCAL::Frames().Give(frame, size); }

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {

void SuspendRoutine(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::function<bool()> predicate) {
  Routine::promise_type& p = h.promise();
  World& world = p.owner->world();
  p.wait.kind = kind;
  p.wait.frame = world.time().frameCount();
  p.wait.until = (kind == RoutineWait::Kind::RealTime ? world.time().unscaledTimeAsDouble() : world.time().timeAsDouble()) + seconds;
  p.wait.predicate = std::move(predicate);
}

}  // namespace detail
}  // namespace updraft
