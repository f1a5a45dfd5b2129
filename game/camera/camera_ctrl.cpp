/*
 * Records the camera's distance from the character at start, then damps the camera's x towards the
 * character's x plus that distance in each physics step.
 */
#include "game/camera/camera_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/smooth_damp.h"

namespace updraft {

void CameraCtrl::Start() {
  // Without a character at this moment, `offset` keeps its configured value.
  if (GameObject* player = playerGameObj.Get()) offset = transform().position() - player->transform().position();
}

void CameraCtrl::FixedUpdate() {
  GameObject* player = playerGameObj.Get();
  if (!player || player->isDestroyed()) return;
  const Vector3 current = transform().position();
  const Vector3 target{player->transform().position().x + offset.x, current.y, current.z};
  transform().SetPosition(SmoothDamp(current, target, velocity, smoothSpeed, world().time().deltaTime()));
}

}  // namespace updraft
