#include "game/level/spawn_obj_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/constants.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/level/wings_flight.h"

namespace updraft {

GameObject* SpawnObjCtrl::SpawnObject(float currentLevelDuration, bool isEssentialWings, float buffer) {
  Vector3 p = transform().position();
  Random& random = world().random();
  float x = random.Range(p.x + xMin, p.x + xMax);
  float y = random.Range(p.y + yMin, p.y + yMax);
  GameObject* parent = SpawnerParent();
  ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
  if (!pool || !parent) return nullptr;
  GameObject* placed = pool->SpawnFromPool(platformType, {x, y, p.z}, IdentityRotation(), false, parent, true);
  if (!placed) return nullptr;
  if (placed->CompareTag(Constants::POWERUP_WINGS)) {
    auto* wings = placed->GetComponent<WingsFlight>();
    if (!wings) return nullptr;
    wings->SetFlight((currentLevelDuration + buffer) - world().time().time(), isEssentialWings);
  }
  if (rotateObj) RotateObject(rotationDegreeZ, *placed);
  return placed;
}

void SpawnObjCtrl::Start() { SpawnerParent(); }

GameObject* SpawnObjCtrl::SpawnerParent() {
  // Found once, at start or at the first spawn if that comes first; a spawn
  // is then a handle check, not a search of the world.
  if (!spawnerParentFound_) {
    spawnerParent_ = world().FindWithTag("SpawnerParent");
    spawnerParentFound_ = true;
  }
  GameObject* parent = spawnerParent_.Get();
  return parent && parent->activeInHierarchy() ? parent : nullptr;
}

void SpawnObjCtrl::RotateObject(float degreeZ, GameObject& target) { target.transform().SetRotation(RotationZ(degreeZ)); }

}  // namespace updraft
