#pragma once
// An event without arguments (the walking controller's landing event).
// Listeners run in the order added, on the thread that invokes it.
#include <functional>
#include <vector>

namespace updraft {

class VoidEvent {
 public:
  using Listener = std::function<void()>;

  /// Adds `listener`; it is called on every later Invoke.
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every listener. Listeners must not add or remove listeners.
  void Invoke() {
    for (auto& listener : listeners_) listener();
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace updraft
