#pragma once
// BulletCtrl: flies along its own down direction at `bulletSpeed`, is
// destroyed 8 seconds after it was made, or at once when it touches the
// character. Bullets are the only objects made and destroyed during play.
#include "engine/core/behaviour.h"

namespace updraft {

class BulletCtrl : public Behaviour {
 public:
  /// Lifetime of a bullet that touches nothing, seconds of game time.
  static constexpr float kLifetimeSeconds = 8;

  /// World units per second along the bullet's own down direction.
  float bulletSpeed = 10;

 protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace updraft
