#pragma once
// A list of listeners for one notification of an ad. Main thread only: the
// ad network raises its notifications through the world's main-thread queue.
#include <functional>
#include <utility>
#include <vector>

namespace updraft {

template <class... Args>
class AdEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener in the order added. Runs on a copy of the list, so
  /// a listener may add listeners or drop the ad that raised the event.
  void Raise(Args... args) const {
    std::vector<Listener> copy = listeners_;
    for (auto& l : copy) l(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace updraft
