#include "game/level/shoot_ctrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/level/view_height.h"
#include "game/flow/constants.h"
#include "game/level/bullet_ctrl.h"

namespace updraft {

int ShootCtrl::BulletsInFlightAtMost() const {
  // Shots at least an interval apart, each flying for the bullet's lifetime;
  // a tiny interval is served by making more when all are out.
  const float interval = std::max(spawnBulletEachTimeSeconds, 1e-3f);
  return std::min(64, static_cast<int>(std::ceil(BulletCtrl::kLifetimeSeconds / interval)) + 1);
}

void ShootCtrl::Awake() {
  // Bullets fly through everything but the character, from their first step.
  Physics2D& physics = Physics2D::Of(world());
  for (int layer = 0; layer < Physics2D::kLayerCount; ++layer)
    if (layer != Constants::LAYER_PLAYER) physics.IgnoreLayerCollision(kBulletLayer, layer, true);
  if (!bulletTemplate) return;
  // Made active, so that they are set up (and their shapes built) with the
  // shooter as its pool fills; they wait inactive from the shooter's first
  // deactivation or start on.
  bullets_.reserve(static_cast<std::size_t>(BulletsInFlightAtMost()));
  for (int i = 0; i < BulletsInFlightAtMost(); ++i)
    bullets_.emplace_back(&world().Instantiate(bulletTemplate, transform().position(), IdentityRotation()));
  bulletsSettling_ = true;
}

void ShootCtrl::OnDisable() { SettleBullets(); }

void ShootCtrl::SettleBullets() {
  if (!bulletsSettling_) return;
  bulletsSettling_ = false;
  for (const Ref<GameObject>& ref : bullets_)
    if (GameObject* b = ref.Get()) b->SetActive(false);
}

GameObject& ShootCtrl::MakeBullet() {
  GameObject& made = world().Instantiate(bulletTemplate, transform().position(), IdentityRotation());
  made.SetActive(false);
  bullets_.emplace_back(&made);
  return made;
}

GameObject& ShootCtrl::TakeBullet() {
  for (const Ref<GameObject>& ref : bullets_)
    if (GameObject* b = ref.Get(); b && !b->activeSelf()) return *b;
  return MakeBullet();
}

void ShootCtrl::Start() {
  SettleBullets();
}

void ShootCtrl::Update() {
  Camera* camera = Camera::main(world());
  if (!camera || !bulletTemplate) return;
  float now = world().time().time();
  float y = transform().position().y;
  float cameraY = camera->transform().position().y;
  if (!(now > nextFire && y < cameraY + cameraHeight * 0.5f && y > cameraY - cameraHeight * 0.5f)) return;
  nextFire = now + spawnBulletEachTimeSeconds;
  GameObject& made = TakeBullet();
  bullet = made;
  made.transform().SetPosition(transform().position());
  made.transform().SetRotation(RotationZ(transform().eulerZ()));
  made.SetActive(true);
  if (auto* body = made.GetComponent<Rigidbody2D>()) {
    // A bullet handed out again flies as a new one: only this shot's push moves it.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    Vector3 up = transform().rotation() * Vector3{0, 1, 0};
    body->AddForce(-Vector2{up.x, up.y} * bulletSpeed, ForceMode2D::Force);
  }
}

void ShootCtrl::LateUpdate() {
  float height = 0;
  if (ActiveViewHeight(world(), height)) cameraHeight = height * 0.5f;
}

}  // namespace updraft
