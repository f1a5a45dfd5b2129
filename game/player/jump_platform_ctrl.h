#pragma once
// JumpPlatformCtrl: on a platform's collider object. A body coming down onto
// the platform (or meeting it level) shakes the camera; if it is the
// character, it leaves with exactly `jumpForce` upward, with its dust, the
// sound "PlatformJump" and the trigger "bounce" on the parent's animator.
// The platform switches itself off once it is 80 units below the camera.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class Animator;
class PlayerAltJumpCtrl;
class Rigidbody2D;
class ShakePlatformCtrl;

class JumpPlatformCtrl : public Behaviour {
 public:
  /// Vertical speed a launch gives, world units per second.
  float jumpForce = 10;
  /// Shake on each landing; the one on this object from start on, or empty.
  Ref<ShakePlatformCtrl> shakePlatformCtrl;
  /// The parent's animator from start on; without a parent the template's value stays.
  Ref<Animator> anim;
  /// The platform also breaks (PlatformBreakableCtrl): no "bounce".
  bool isBreakable = false;

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  // What landed last: a platform meets the same character again and again.
  ComponentOn<Rigidbody2D> bodyOf_;
  ComponentOn<PlayerAltJumpCtrl> playerOf_;
};

}  // namespace updraft
