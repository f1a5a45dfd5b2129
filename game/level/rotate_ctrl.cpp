/*
 * Multiplies one random z turn onto the object's existing rotation, so its tilt is kept.
 */
#include "game/level/rotate_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace updraft {

void RotateCtrl::Start() {
  int degrees = world().random().Range(0, 120);
  transform().SetRotation(transform().rotation() * RotationZ(static_cast<float>(degrees)));
}

}  // namespace updraft
