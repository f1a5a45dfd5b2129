#include "game/level/env_spwaner_ctrl.h"

#include <array>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/level/view_height.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/singleton.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/level/spawn_obj_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Ordered by enumerator value, because ToString indexes with the enumerator and TryParse casts the
// position back to one. A missing text would leave a null pointer at the end for TryParse to
// compare with.
constexpr std::array<const char*, EnvSpwanerCtrl::kLevelNamesCount> kLevelNameTexts = {
    "BasicLevel",        "TrapLevel",   "BreakableLevel",  "BasicLevelWithEnemy",   "Breakable_Basic_Enemy_Mixed_Level",
    "LazerLevel",        "WingsLevel",  "PatrolLevel",     "EnemyShootLevel",       "BreakableLevelL2",
    "BasicLevelWithEnemyL2", "RotatingFlyLevel", "LargeGearLevel",
};

}  // namespace FILE_LOCAL
}  // namespace

const char* EnvSpwanerCtrl::ToString(LevelNames name) {
  auto i = static_cast<std::int32_t>(name);
  return i >= 0 && i < kLevelNamesCount ? FILE_LOCAL::kLevelNameTexts[static_cast<std::size_t>(i)] : "";
}

bool EnvSpwanerCtrl::TryParse(std::string_view text, LevelNames& out) {
  for (std::size_t i = 0; i < FILE_LOCAL::kLevelNameTexts.size(); ++i)
    if (text == FILE_LOCAL::kLevelNameTexts[i]) {
      out = static_cast<LevelNames>(i);
      return true;
    }
  return false;
}

EnvSpwanerCtrl::LevelIndexTable EnvSpwanerCtrl::EmptyIndex() {
  LevelIndexTable table;
  table.fill(-1);
  return table;
}

EnvSpwanerCtrl::LevelIndexTable EnvSpwanerCtrl::IndexLevels(const std::vector<LevelsType>& levels) {
  LevelIndexTable table = EmptyIndex();
  for (std::size_t i = 0; i < levels.size(); ++i) {
    LevelNames name;
    if (!TryParse(levels[i].name, name)) continue;
    std::int32_t& slot = table[static_cast<std::size_t>(name)];
    // Only an unset slot is written: kinds named TrapLevel, BasicLevel, TrapLevel give slot 1 the
    // index 0 and slot 0 the index 1, and the other slots stay -1.
    if (slot < 0) slot = static_cast<std::int32_t>(i);
  }
  return table;
}

int EnvSpwanerCtrl::LevelIndexOf(LevelNames name) const {
  auto i = static_cast<std::int32_t>(name);
  return i >= 0 && i < kLevelNamesCount ? LevelIndex[static_cast<std::size_t>(i)] : -1;
}

// One of an unloaded scene is gone and cleared itself; a live one keeps its place.
void EnvSpwanerCtrl::Awake() {
  if (Singleton<EnvSpwanerCtrl>::Register(*this)) LevelProgress::instance = this;
}

void EnvSpwanerCtrl::OnDestroy() {
  if (LevelProgress::instance == this) LevelProgress::instance = nullptr;
  Singleton<EnvSpwanerCtrl>::Clear(*this);
}

std::string_view EnvSpwanerCtrl::currentLevelKind() const {
  if (currentLevelIndex < 0 || static_cast<std::size_t>(currentLevelIndex) >= Levels.size()) return {};
  LevelNames name{};
  if (!TryParse(Levels[static_cast<std::size_t>(currentLevelIndex)].name, name)) return {};
  return ToString(name);
}

void EnvSpwanerCtrl::Start() {
  // The names are read once here; a change of kind is a table look-up.
  LevelIndex = IndexLevels(Levels);
  // Tiles go under this object, their platforms and power-ups under the spawner parent.
  if (ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance) {
    pool->MakeRoomUnder(gameObject());
    if (GameObject* parent = world().FindWithTag("SpawnerParent")) pool->MakeRoomUnder(*parent);
  }
  // The score manager survives scene loads, so a continued run resumes in the kind it kept, while
  // ResetVariables zeroes the index for a new run.
  ChangeLevel(ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->currentLevelIndex : 0);
}

float EnvSpwanerCtrl::CurrentScore() const {
  return ScoreManagerCtrl::instance ? static_cast<float>(ScoreManagerCtrl::instance->currentScore) : 0.0f;
}

// Returns a point in game time, not a length: a draw of 2.5 minutes at 100 s gives a deadline of
// 250 s.
float EnvSpwanerCtrl::calculateCurrentLevelTime(int index) {
  const LevelsType& level = Levels[static_cast<std::size_t>(index)];
  float minutes = world().random().Range(level.minDurationInMin, level.maxDurationInMin);
  return minutes * 60.0f + world().time().time();
}

void EnvSpwanerCtrl::ChangeLevel(int index) {
  // A kept index from another set of kinds must not read past the table.
  if (index < 0 || index >= static_cast<int>(Levels.size())) index = 0;
  if (Levels.empty()) return;
  currentLevelTime = calculateCurrentLevelTime(index);
  currentLevelIndex = index;
  scoreAtStartOfLevel = CurrentScore();
  minScorePointsCollected = static_cast<float>(Levels[static_cast<std::size_t>(index)].minScorePointsCollected);
}

bool EnvSpwanerCtrl::TryChangeLevel() {
  if (!(world().time().time() > currentLevelTime)) return false;
  if (!(CurrentScore() - scoreAtStartOfLevel >= minScorePointsCollected)) return false;
  // ChangeLevel leaves this flag alone, so without the reset here the next kind would skip its
  // power-up tile.
  isPowerupAdded = false;
  const LevelsType& level = Levels[static_cast<std::size_t>(currentLevelIndex)];
  // An empty follower list or a follower without a kind ends this frame's
  // step; the next due frame draws again.
  if (level.nextLevel.empty()) return true;
  int drawn = world().random().Range(0, static_cast<int>(level.nextLevel.size()));
  int index = LevelIndexOf(level.nextLevel[static_cast<std::size_t>(drawn)]);
  if (index < 0 || index >= static_cast<int>(Levels.size())) return true;
  ChangeLevel(index);
  return true;
}

void EnvSpwanerCtrl::Update() {
  Camera* camera = Camera::main(world());
  if (!camera || Levels.empty()) return;
  // With the camera at y 20 and a half height of 5, a tile is due while the next bottom edge is
  // below 25.
  if (nextSpawnPosition.y >= camera->transform().position().y + cameraHeight) return;
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(Levels.size())) return;
  if (TryChangeLevel()) return;
  const LevelsType& level = Levels[static_cast<std::size_t>(currentLevelIndex)];
  if (level.isPowerUpNeeded && !isPowerupAdded) {
    // A power-up tile that cannot be placed is tried again on the next due frame.
    if (SpawnLevel(level, true)) isPowerupAdded = true;
  } else {
    SpawnLevel(level, false);
  }
}

void EnvSpwanerCtrl::LateUpdate() {
  // Asked every frame: the rig may switch cameras. Without one the field keeps its value.
  float height = 0;
  if (ActiveViewHeight(world(), height)) cameraHeight = height * 0.5f;
}

bool EnvSpwanerCtrl::SpawnLevel(const LevelsType& level, bool addPowerup) {
  const SubLevel* tile = nullptr;
  if (addPowerup) {
    if (!level.powerUpTile.name.empty()) tile = &level.powerUpTile;
  } else if (!level.tiles.empty()) {
    tile = &level.tiles[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(level.tiles.size())))];
  }
  ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
  if (!tile || !pool) return false;
  // Half the height is added before placement and half after, so the tile is placed by its middle:
  // a bottom edge at 10 and a height of 6 put it at 13 and leave the next edge at 16.
  nextSpawnPosition.y += tile->height * 0.5f;
  GameObject* placed =
      pool->SpawnLevelFromPool(tile->name, nextSpawnPosition, IdentityRotation(), false, &gameObject(), false);
  if (!placed) return false;
  nextSpawnPosition.y += tile->height * 0.5f;
  SpawnChildObjects(*placed);
  return true;
}

void EnvSpwanerCtrl::SpawnChildObjects(GameObject& parentSubLevelObj) {
  const LevelsType& level = Levels[static_cast<std::size_t>(currentLevelIndex)];
  // Update sets isPowerupAdded only after SpawnLevel has returned, so the flag is still false
  // while the power-up tile is being filled. Setting it earlier would make that tile's spawn
  // points spawn as on an ordinary tile.
  bool essential = level.isPowerUpNeeded && !isPowerupAdded;
  for (Transform* child : parentSubLevelObj.transform().children()) {
    auto* point = child->gameObject().GetComponent<SpawnObjCtrl>();
    if (!point) continue;
    GameObject* placed = essential ? point->SpawnObject(currentLevelTime, true, powerUpBuffer)
                                   : point->SpawnObject(currentLevelTime, false, 0);
    if (!placed) return;
  }
}

// Replaces the drawn deadline: a 30 s flight begun at 100 s, with the buffer of 4, ends the kind's
// time at 126 s. The points condition in TryChangeLevel still applies.
void EnvSpwanerCtrl::onEssentialPowerUpWingsActivated(float wingsActiveTime) {
  currentLevelTime = (wingsActiveTime - powerUpBuffer) + world().time().time();
}

}  // namespace updraft
