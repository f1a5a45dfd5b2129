/*
 * Eases its object, on all three axes and with a velocity carried between physics steps, toward a
 * point yOffset above the followed object. Start fixes that offset once: an object starting 5
 * units above aims for 30.
 */
#include "game/player/follow_player_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/smooth_damp.h"

namespace updraft {

void FollowPlayerCtrl::Start() {
  if (GameObject* followed = playerObject.Get())
    yOffset = (transform().position().y - followed->transform().position().y) + kExtraHeight;
}

void FollowPlayerCtrl::FixedUpdate() {
  GameObject* followed = playerObject.Get();
  if (!followed) return;
  const Vector3 target = followed->transform().position();
  const Vector3 own = transform().position();
  if (own.y - target.y == yOffset) return;
  const float dt = world().time().fixedDeltaTime();
  transform().SetPosition(SmoothDamp(own, Vector3(target.x, target.y + yOffset, target.z), velocity, dt, dt));
}

}  // namespace updraft
