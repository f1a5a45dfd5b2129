#pragma once
// PlatformBreakableCtrl: on a platform's collider object. The character
// landing on it sets "BreakTile" on the parent's animator (sound
// "BreakablePlatformJump"); the platform stays solid while the breaking plays
// and deactivates in the first frame the animator is in the state
// "ResetBreakableTileAnim". Without an animator it vanishes at once, silently.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class Animator;

class PlatformBreakableCtrl : public Behaviour {
 public:
  /// The parent's animator from start on; without a parent the template's value stays.
  Ref<Animator> anim;

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace updraft
