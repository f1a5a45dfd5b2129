#pragma once
// An event whose listeners receive one bool (the walking controller's crouch
// event). Listeners run in the order added, on the thread that invokes it.
#include <functional>
#include <vector>

namespace updraft {

class BoolEvent {
 public:
  using Listener = std::function<void(bool)>;

  /// Adds `listener`; it is called on every later Invoke.
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener with `value`. Listeners must not add or remove listeners.
  void Invoke(bool value) {
    for (auto& listener : listeners_) listener(value);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace updraft
