#pragma once
// A list of listeners for one notification of an ad. Main thread only: the
// ad network raises its notifications through the world's main-thread queue.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace updraft {

template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::make_shared<const Listener>(std::move(listener))); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener in the order added. Runs on a copy of the list, so
  /// a listener may add listeners or drop the ad that raised the event; the
  /// copy allocates nothing for up to eight listeners.
  void Raise(Args... args) const {
    constexpr std::size_t kOnStack = 8;
    if (listeners_.size() > kOnStack) {
      auto copy = listeners_;
      for (const auto& l : copy) (*l)(args...);
      return;
    }
    std::shared_ptr<const Listener> copy[kOnStack];
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) copy[i] = listeners_[i];
    for (std::size_t i = 0; i < count; ++i) (*copy[i])(args...);
  }

 private:
  // Shared, so the copy Raise runs on holds the listeners without copying them.
  std::vector<std::shared_ptr<const Listener>> listeners_;
};

}  // namespace updraft
