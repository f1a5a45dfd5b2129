#include "game/level/bullet_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "game/flow/constants.h"

namespace updraft {

// A bullet's flight starts with the frame after the shot, as a new one's
// would: it neither moves in the frame it is fired nor counts that frame.
void BulletCtrl::OnEnable() {
  firedInFrame_ = world().time().frameCount();
  returnAt_ = -1;
}

void BulletCtrl::Update() {
  const float now = world().time().time();
  if (world().time().frameCount() == firedInFrame_) return;
  if (returnAt_ < 0) returnAt_ = now + kLifetimeSeconds;
  if (now >= returnAt_) {
    gameObject().SetActive(false);
    return;
  }
  Vector3 up = transform().rotation() * Vector3{0, 1, 0};
  transform().SetPosition(transform().position() - up * (world().time().deltaTime() * bulletSpeed));
}

void BulletCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.collider && collision.collider->gameObject().CompareTag(Constants::TAG_PLAYER))
    gameObject().SetActive(false);
}

}  // namespace updraft
