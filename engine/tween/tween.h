#pragma once
// A handle to one running tween or delayed call of a world's Tweens system.
// Handles are weak: once the tween has completed or was killed (or its object
// is gone) every call on the handle does nothing and queries report a dead
// tween. A handle must not outlive the World whose Tweens made it.
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace updraft {

class Tweens;

enum class LoopType {
  /// Each pass runs from the start value to the end value again.
  Restart,
  /// Passes alternate: start to end, then end back to start (the curve is
  /// mirrored in time on the way back).
  PingPong,
};

class Tween {
 public:
  /// The empty handle: dead from the start.
  Tween() = default;

  /// True while the tween waits for its delay or runs.
  bool IsActive() const;

  // Chainable setters. On a dead handle they do nothing.

  /// The curve of every pass (default Ease::Linear).
  Tween& SetEase(Ease ease);
  /// true: counts real time (runs while the time scale is 0, never slowed);
  /// false (default): counts game time.
  Tween& SetUnscaledTime(bool unscaled);
  /// Waits `seconds` (on the tween's own clock), counted from this call,
  /// before the first pass begins and the start value is read. Ignored once
  /// the tween has begun.
  Tween& SetDelay(float seconds);
  /// `loops` passes in total (1 default); -1 repeats without end. With
  /// PingPong, a pass to the end and the pass back count as two.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Runs `fn` once, right after the last pass has set the end value (never
  /// for endless loops, killed tweens or tweens whose object is gone).
  Tween& OnComplete(std::function<void()> fn);
  /// Stops the tween where it is; no completion callback.
  void Kill();

  /// Seconds of one pass on the tween's clock; 0 for a dead handle or a delayed call.
  float duration() const;
  /// The remaining or configured start delay in seconds; 0 for a dead handle.
  float delay() const;
  /// Passes in total (-1: endless); 0 for a dead handle.
  int loops() const;
  bool unscaledTime() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class Tweens;
  Tween(Tweens* owner, std::uint32_t index, std::uint32_t generation)
      : owner_(owner), index_(index), generation_(generation) {}

  Tweens* owner_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace updraft
