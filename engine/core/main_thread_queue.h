#pragma once
// The hand-off from other threads to the main thread. Any thread may Post;
// the frame loop drains the queue at the start of every frame.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace updraft {

class MainThreadQueue {
 public:
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

  /// Queues `task` to run on the main thread at the start of the next frame. Thread-safe.
  void Post(std::function<void()> task);
  /// Runs every queued task, in posting order. Main thread only; tasks posted
  /// while draining wait for the next frame.
  void Drain();
  /// Number of tasks waiting. Thread-safe.
  std::size_t pending() const;
  std::thread::id mainThreadId() const { return mainThread_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
  std::thread::id mainThread_;
};

}  // namespace updraft
