#pragma once
// The hand-off from other threads to the main thread. Any thread may Post;
// the frame loop drains the queue at the start of every frame.
#include <cstddef>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace updraft {

/// A callable run once on the main thread, move-only. One whose captures
/// fit in kInline bytes is kept in place, so handing it over allocates
/// nothing; a larger one is moved to the heap.
class MainThreadTask {
 public:
  static constexpr std::size_t kInline = 48;

  MainThreadTask() = default;
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, MainThreadTask>>>
  MainThreadTask(F&& f) {  // NOLINT: converts from any callable, as std::function does
    using Fn = std::decay_t<F>;
    if constexpr (sizeof(Fn) <= kInline && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      new (storage_) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
      ops_ = &kHeapOps<Fn>;
    }
  }
  MainThreadTask(MainThreadTask&& other) noexcept { Take(other); }
  MainThreadTask& operator=(MainThreadTask&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  MainThreadTask(const MainThreadTask&) = delete;
  MainThreadTask& operator=(const MainThreadTask&) = delete;
  ~MainThreadTask() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() { ops_->call(storage_); }

 private:
  struct Ops {
    void (*call)(void* storage);
    void (*move)(void* from, void* to) noexcept;
    void (*destroy)(void* storage) noexcept;
  };
  template <class Fn>
  static constexpr Ops kInlineOps{
      [](void* s) { (*static_cast<Fn*>(s))(); },
      [](void* from, void* to) noexcept {
        new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); }};
  template <class Fn>
  static constexpr Ops kHeapOps{
      [](void* s) { (**static_cast<Fn**>(s))(); },
      [](void* from, void* to) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* s) noexcept { delete *static_cast<Fn**>(s); }};

  void Take(MainThreadTask& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.storage_, storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() noexcept {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[kInline];
  const Ops* ops_ = nullptr;
};

class MainThreadQueue {
 public:
  // Room for a burst of notifications, so posting in play allocates nothing.
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {
    queue_.reserve(16);
    running_.reserve(16);
  }

  /// Queues `task` to run on the main thread at the start of the next frame. Thread-safe.
  void Post(MainThreadTask task);
  /// Runs every queued task, in posting order. Main thread only; tasks posted
  /// while draining wait for the next frame.
  void Drain();
  /// Number of tasks waiting. Thread-safe.
  std::size_t pending() const;
  std::thread::id mainThreadId() const { return mainThread_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  mutable std::mutex mutex_;
  std::vector<MainThreadTask> queue_;
  std::vector<MainThreadTask> running_;
  std::thread::id mainThread_;
};

}  // namespace updraft
