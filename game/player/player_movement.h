#pragma once
// PlayerMovement: feeds the raw axis "Horizontal" to a PlayerALTCtrl. It
// never crouches or jumps.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class PlayerALTCtrl;

class PlayerMovement : public Behaviour {
 public:
  /// Speed factor of the input.
  float runSpeed = 40;
  /// The controller driven. Setting; nothing happens while it is empty.
  Ref<PlayerALTCtrl> controller;
  /// The axis times runSpeed, updated every frame.
  float horizontalMove = 0;

 protected:
  void Update() override;
  /// Moves the controller by horizontalMove × the step length, so the input steers.
  void FixedUpdate() override;
};

}  // namespace updraft
