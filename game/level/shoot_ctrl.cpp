#include "game/level/shoot_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/camera/view_height.h"

namespace updraft {

void ShootCtrl::Start() { Physics2D::Of(world()).IgnoreLayerCollision(kBulletLayer, kBulletLayer, true); }

void ShootCtrl::Update() {
  Camera* camera = Camera::main(world());
  if (!camera || !bulletTemplate) return;
  float now = world().time().time();
  float y = transform().position().y;
  float cameraY = camera->transform().position().y;
  if (!(now > nextFire && y < cameraY + cameraHeight * 0.5f && y > cameraY - cameraHeight * 0.5f)) return;
  nextFire = now + spawnBulletEachTimeSeconds;
  GameObject& made = world().Instantiate(bulletTemplate, transform().position(), IdentityRotation());
  bullet = made;
  made.transform().SetRotation(RotationZ(transform().eulerZ()));
  if (auto* body = made.GetComponent<Rigidbody2D>()) {
    Vector3 up = transform().rotation() * Vector3{0, 1, 0};
    body->AddForce(-Vector2{up.x, up.y} * bulletSpeed, ForceMode2D::Force);
  }
}

void ShootCtrl::LateUpdate() {
  float height = 0;
  if (ActiveViewHeight(world(), height)) cameraHeight = height * 0.5f;
}

}  // namespace updraft
