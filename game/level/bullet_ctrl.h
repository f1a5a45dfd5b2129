#pragma once
// BulletCtrl: flies along its own down direction at `bulletSpeed` and goes
// back to its shooter (its object is deactivated) 8 seconds after it was
// fired, or at once when it touches the character.
#include "engine/core/behaviour.h"

namespace updraft {

class BulletCtrl : public Behaviour {
 public:
  /// Flight time of a bullet that touches nothing, seconds of game time.
  static constexpr float kLifetimeSeconds = 8;

  /// World units per second along the bullet's own down direction.
  float bulletSpeed = 10;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  /// Game time at which the flight ends; negative until its first frame.
  float returnAt_ = -1;
  int firedInFrame_ = -1;
};

}  // namespace updraft
