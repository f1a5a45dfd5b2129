#pragma once
// WingsFlight: the flight a spawn point gives the wings power-up it places.
// The power-up's behaviour (game/player/wings_platform_ctrl.h, above this
// folder) implements it.
namespace updraft {

class WingsFlight {
 public:
  /// The flight lasts `flyDurationInSeconds` of game time; `isNessasoryPowerUp`:
  /// it is the essential one of its level kind (taking it moves the deadline).
  virtual void SetFlight(float flyDurationInSeconds, bool isNessasoryPowerUp) = 0;

 protected:
  ~WingsFlight() = default;
};

}  // namespace updraft
