#include "game/level/bullet_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "game/flow/constants.h"

namespace updraft {

void BulletCtrl::Start() { world().Destroy(gameObject(), kLifetimeSeconds); }

void BulletCtrl::Update() {
  Vector3 up = transform().rotation() * Vector3{0, 1, 0};
  transform().SetPosition(transform().position() - up * (world().time().deltaTime() * bulletSpeed));
}

void BulletCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.collider && collision.collider->gameObject().CompareTag(Constants::TAG_PLAYER))
    world().Destroy(gameObject());
}

}  // namespace updraft
