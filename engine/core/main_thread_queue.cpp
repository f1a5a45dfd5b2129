/*
 * Collects tasks under a mutex and runs them in batches outside it.
 */
#include "engine/core/main_thread_queue.h"

namespace updraft {

void MainThreadQueue::Post(MainThreadTask task) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(task));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) return;
    // Swapping lets the lock go before tasks run, so a task can Post without deadlocking.
    running_.swap(queue_);
  }
  for (auto& task : running_) task();
  running_.clear();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace updraft
