#pragma once
// ShootCtrl, a shooter: while it is in the middle half of the view it fires a
// copy of `bulletTemplate` every `spawnBulletEachTimeSeconds` of game time,
// turned like the shooter and pushed once along the shooter's down
// direction. Bullets live on physics layer 12, which meets only the
// character's layer: they pass platforms, hazards and one another.
//
// The copies are made when the shooter is (when its pool fills), as many as
// can be in flight at once, and handed out again once they are back
// (inactive): firing allocates nothing.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

namespace updraft {

class GameObject;

class ShootCtrl : public Behaviour {
 public:
  /// Physics layer of bullets; collisions within it are switched off.
  static constexpr int kBulletLayer = 12;

  /// The bullet to copy; its root needs a Rigidbody2D for the push. Setting.
  Template bulletTemplate;
  /// Strength of the push given to each bullet (a force for one physics step).
  float bulletSpeed = 2;
  /// Seconds of game time between shots. Setting.
  float spawnBulletEachTimeSeconds = 1;
  /// Half the visible height, refreshed every frame from the active virtual camera.
  float cameraHeight = 0;

  /// Bullets made up front: one more than can fly at once at this interval.
  int BulletsInFlightAtMost() const;

 protected:
  void Awake() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  /// Game time after which the next shot may go.
  float nextFire = 0;
  /// The last bullet fired.
  Ref<GameObject> bullet;
  /// Every bullet this shooter made, fired or waiting (inactive).
  std::vector<Ref<GameObject>> bullets_;

  /// The bullets made at Awake are active until this runs once.
  bool bulletsSettling_ = false;

  void SettleBullets();
  GameObject& MakeBullet();
  /// A bullet that is not flying, made only when all are.
  GameObject& TakeBullet();
};

}  // namespace updraft
