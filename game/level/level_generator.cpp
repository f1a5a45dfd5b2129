#include "game/level/level_generator.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/constants.h"
#include "game/level/object_pooler_ctrl.h"

namespace updraft {

void LevelGenerator::Start() {
  for (int i = 0; i < kRowsAtStart; ++i)
    if (!BuildRow()) return;
}

void LevelGenerator::Update() {
  GameObject* player = playerObject.Get();
  if (!player) return;
  if (lastObjectSpawnerPos.y < player->transform().position().y + kRowsAhead) BuildRow();
}

float LevelGenerator::FetchRandomXPos() {
  const int n = static_cast<int>(DiffXPos.size());
  Random& random = world().random();
  int slot = random.Range(0, n);
  // A row holds at most one platform, so a free slot always exists; the
  // bound keeps a full row from spinning forever all the same.
  for (int tries = 0; xPosMapping[static_cast<std::size_t>(slot)] && tries < 64 * n; ++tries) slot = random.Range(0, n);
  xPosMapping[static_cast<std::size_t>(slot)] = true;
  return DiffXPos[static_cast<std::size_t>(slot)] + random.Range(-offset, offset);
}

bool LevelGenerator::BuildRow() {
  if (DiffXPos.empty()) return false;
  // assign() reuses the capacity: no allocation after the first row.
  xPosMapping.assign(DiffXPos.size(), false);
  Random& random = world().random();
  for (int placed = 0; placed < random.Range(0, 2); ++placed) {
    float x = FetchRandomXPos();
    ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
    if (!pool) return false;
    if (!pool->SpawnFromPool(Constants::PLATFORM_NORMAL, {x, lastObjectSpawnerPos.y, lastObjectSpawnerPos.z},
                             IdentityRotation(), false, &gameObject(), true))
      return false;
  }
  lastObjectSpawnerPos.y += 1;
  return true;
}

}  // namespace updraft
