#pragma once
// A sequence strings tweens, pauses and actions one after another. It is a
// running sum of durations: each appended entry gets a start delay equal to
// the summed durations of the entries appended before it (replacing the
// entry's own delay), counted from the moment of the Append. Entries appended
// later therefore start later; the sequence does not pause or restart them.
// Copies of a Sequence share one sum. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace updraft {

class Tweens;

class Sequence {
 public:
  /// An unusable sequence: appends log a warning and do nothing. Make real
  /// ones with Tweens::CreateSequence.
  Sequence() = default;

  /// Gives `tween` a start delay of the current sum (on the tween's own
  /// clock), then adds its duration to the sum: one pass, or all passes for a
  /// finite loop count; an endless tween adds one pass. Dead tweens add nothing.
  Sequence& Append(Tween tween);
  /// Adds `seconds` of nothing to the sum.
  Sequence& AppendInterval(float seconds);
  /// Schedules `fn` as a delayed call of the current sum in GAME time (the
  /// time scale slows and stops it, even when the tweens before it run on
  /// unscaled time). Adds nothing to the sum.
  Sequence& AppendCallback(std::function<void()> fn);
  /// Same as AppendCallback.
  Sequence& AppendAction(std::function<void()> fn) { return AppendCallback(std::move(fn)); }
  /// Kills every entry appended so far that is still waiting or running.
  void Kill();

  /// The current sum in seconds.
  float duration() const;
  /// Made by Tweens::CreateSequence.
  bool valid() const { return state_ != nullptr; }

 private:
  friend class Tweens;
  struct State {
    Tweens* owner = nullptr;
    float total = 0;
    std::vector<Tween> entries;
  };
  explicit Sequence(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::shared_ptr<State> state_;
};

}  // namespace updraft
