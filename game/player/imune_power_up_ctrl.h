#pragma once
// ImunePowerUpCtrl: the immunity power-up (`addImunity`: a flight of
// `speedAtEverySecond` seconds at `jumpForce` inside the immunity ring,
// passing through everything) or the boost jump (one launch at `jumpForce`).
// Picked up by the character entering its trigger or touching its collider;
// used once (its object is deactivated).
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class Animator;
class ParticleSystem;
class ShakePlatformCtrl;

class ImunePowerUpCtrl : public Behaviour {
 public:
  /// The parent's animator ("BreakTile") from start on; without a parent the template's value stays.
  Ref<Animator> anim;
  /// Shake on pick-up; the one on this object from start on, or empty.
  Ref<ShakePlatformCtrl> shakePlatformCtrl;
  /// Immunity: the flight's vertical speed; boost: the launch speed (world units per second). Setting.
  float jumpForce = 0;
  /// Burst played when the power-up vanishes by itself (no parent animator);
  /// one outside this object is moved here first. Setting, may be empty.
  Ref<ParticleSystem> particleDestroySystem;
  /// True: immunity; false: boost jump.
  bool addImunity = false;
  /// Immunity: the flight's length in seconds (not a speed, despite the name).
  float speedAtEverySecond = 2;

  /// The pick-up by `other` (ignored unless its object is tagged "Player").
  void PickUp(Collider2D& other);

 protected:
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace updraft
