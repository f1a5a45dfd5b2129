#pragma once
// DeathTumbleCtrl: how a hit looks, on the character beside
// PlayerAltJumpCtrl. When the death routine starts it, the character flashes
// white and holds still for a moment (the hit registers), then it is knocked
// away from what hit it, tumbling, and falls out of the view under its own
// gravity. It only moves the transform: the body is off by then, so nothing
// it passes is touched. Game time throughout, so a pause freezes it too.
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/render/sprite.h"

namespace updraft {

class SpriteRenderer;

class DeathTumbleCtrl : public Behaviour {
 public:
  /// The character's sprite in plain white, shown during the flash. Setting; may be empty (no flash).
  std::shared_ptr<const Sprite> flashSprite;
  /// Seconds the flash lasts, and the hold before the knock (both from the hit); not negative.
  float flashSeconds = 0.08f;
  float freezeSeconds = 0.1f;
  /// Speed of the knock, units/s: x away from the hit, y up.
  Vector2 knockSpeed{3, 9};
  /// Gravity of the tumble, units/s² (negative: down).
  float gravity = -30;
  /// Turn while tumbling, degrees per second.
  float spinDegreesPerSecond = 540;
  /// False: no flash (reduced motion); the freeze and the tumble stay.
  bool flashes = true;

  /// Starts the moment: `awayX` is the side the character is knocked to
  /// (negative left, otherwise right). Runs once; later calls are ignored.
  void Play(float awayX);
  /// Play has run.
  bool playing() const { return playing_; }
  /// Seconds of game time since Play.
  float elapsed() const { return elapsed_; }
  /// The white flash is on now.
  bool flashing() const { return flashing_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Ref<SpriteRenderer> renderer_;
  std::shared_ptr<const Sprite> ownSprite_;
  Vector2 velocity_{0, 0};
  float elapsed_ = 0;
  float angle_ = 0;
  bool playing_ = false;
  bool flashing_ = false;
};

}  // namespace updraft
