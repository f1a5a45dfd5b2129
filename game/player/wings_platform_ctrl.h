#pragma once
// WingsPlatformCtrl: the wings power-up. The character entering its trigger
// flies straight up at `speedAtEverySecond` for `flyDurationInSeconds`,
// still solid (an "Enemy" still kills it); the camera shakes and a ripple
// runs across the screen and a burst plays where the scene has them. The power-up is used once
// (its object is deactivated) and switches itself off 80 units below the camera.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "game/level/wings_flight.h"

namespace updraft {

class ParticleSystem;
class RippleEffect;

class WingsPlatformCtrl : public Behaviour, public WingsFlight {
 public:
  /// Length of the flight, seconds of game time.
  float flyDurationInSeconds = 10;
  /// Vertical speed of the flight, world units per second.
  float speedAtEverySecond = 10;
  /// The essential power-up of its level kind: taking it moves the level deadline.
  bool isNessasoryPowerUp = false;
  /// Burst played where the wings are taken; one outside this object is
  /// moved here first. Setting, may be empty.
  Ref<ParticleSystem> particleDestroySystem;

  void SetFlight(float flyDuration, bool isNessasory) override {
    flyDurationInSeconds = flyDuration;
    isNessasoryPowerUp = isNessasory;
  }

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Ref<RippleEffect> ripple_;  // the scene's ripple, found at start
};

}  // namespace updraft
