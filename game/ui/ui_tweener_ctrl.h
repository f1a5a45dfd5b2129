#pragma once
// UITweenerCtrl: the scale animations of the menus. Every tween it makes acts
// on an object's local scale (all three components alike) and runs on
// unscaled time, so buttons still animate while the game is paused. Each
// operation returns the sequence it made: an action the caller appends runs
// after the tweens, counted in GAME time (a time scale of 0 holds it).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"

namespace updraft {

class GameObject;

class UITweenerCtrl : public Behaviour {
 public:
  /// The easing curve of every tween this behaviour makes. Setting.
  Ease type = Ease::OutQuad;

  /// Seconds of each half of the press animation.
  static constexpr float kPressStepSeconds = 0.1f;
  /// Scale the press animation shrinks to.
  static constexpr float kPressScale = 0.9f;
  /// Game-time delay before a reveal starts growing its objects.
  static constexpr float kRevealDelaySeconds = 0.05f;
  /// Seconds each revealed object takes to grow.
  static constexpr float kRevealStepSeconds = 0.1f;
  static constexpr float kRevealTextSeconds = 0.2f;
  /// Seconds of each way of the pulse.
  static constexpr float kPingPongSeconds = 0.5f;

  /// The press animation: scale to 0.9 over 0.1 s, then back to 1 over 0.1 s.
  /// An appended action runs 0.2 s of game time after the call. A missing
  /// object animates nothing, but the sequence still lasts 0.2 s.
  Sequence OnClickAnimation(GameObject* animObject);
  /// The pop-in of a list: every listed object's scale := 0 now; after
  /// 0.05 s of game time they grow to 1 one after another, 0.1 s each, in list
  /// order. Returns before the growth steps are appended, so an action the
  /// caller appends right away runs before them. Missing objects are skipped.
  Sequence OnObjectsReveal(const std::vector<Ref<GameObject>>& objects);
  /// Grows the object from its current scale to 1 over 0.2 s.
  Sequence RevealText(GameObject* object);
  /// Pulses the object endlessly between its current scale and 1, 0.5 s
  /// each way.
  Sequence RevealPingPongText(GameObject* object);

 protected:
  // The tween system comes with the scene, not with the first reveal (the
  // game-over page), so raising a page allocates nothing.
  void Awake() override;
};

}  // namespace updraft
