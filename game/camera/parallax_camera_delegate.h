#pragma once
// ParallaxCameraDelegate: the notification a ParallaxCamera sends when it has
// moved, carrying `deltaMovement` (previous announced height minus the
// current height; negative when the camera rose). A multicast list: listeners
// run in the order they were added.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace updraft {

class ParallaxCameraDelegate {
 public:
  using Listener = std::function<void(float deltaMovement)>;

  /// Adds `listener` on behalf of `owner`; once `owner` is destroyed the
  /// listener is skipped, so a forgotten removal cannot call a dead object.
  void Add(Object& owner, Listener listener);
  /// Removes every listener added for `owner`. Safe while the list is being invoked.
  void Remove(const Object& owner);
  int listenerCount() const;
  /// Calls each live listener with `deltaMovement`. Listeners added meanwhile
  /// wait for the next call; removed ones are not called.
  void Invoke(float deltaMovement);

 private:
  struct Entry {
    Ref<Object> owner;
    Listener listener;
    // Marked rather than cleared: the listener may be the one running.
    bool removed = false;
  };
  void Compact();
  std::vector<Entry> entries_;
  // Added during an Invoke; joined after it, so the running loop never sees the list grow.
  std::vector<Entry> pending_;
  int invoking_ = 0;
};

}  // namespace updraft
