/*
 * Samples the axis per frame and scales it per physics step: full axis at speed 40 with 0.02 s
 * steps moves 0.8.
 */
#include "game/player/player_movement.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/player/player_alt_ctrl.h"

namespace updraft {

void PlayerMovement::Update() { horizontalMove = Input::Of(world()).GetAxisRaw("Horizontal") * runSpeed; }

void PlayerMovement::FixedUpdate() {
  if (PlayerALTCtrl* c = controller.Get()) c->Move(horizontalMove * world().time().fixedDeltaTime(), false, false);
}

}  // namespace updraft
