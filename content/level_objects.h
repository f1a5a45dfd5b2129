#pragma once
// The level's part of the game scene, built from content/levels.json: the
// object pool with its queue pools (platforms, power-ups, hazards) and level
// pools (the tiles with their spawn points), the object tagged
// "SpawnerParent", "Environment Swapner" with the level kinds, and the
// remover below the camera.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/effects_content.h"
#include "content/game_tuning.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/math/types.h"
#include "game/level/env_spwaner_ctrl.h"

namespace updraft {

class ParticleSystem;
class World;

/// How the level objects feel: the shakes of a landing, a pick-up and a
/// death (none when empty), and the scene's pick-up bursts, which a power-up
/// moves to itself and plays when taken.
struct LevelObjectFeel {
  std::optional<ShakeData> landing, pickUp, death;
  Ref<ParticleSystem> wingsBurst, immunityBurst, boostBurst;
};

/// One spawn point of a tile: its place relative to the tile's centre and its SpawnObjCtrl settings.
struct LevelSpawnPointData {
  Vector2 at{0, 0};
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  std::string platformType;
  bool rotateObj = false;
  float rotationDegreeZ = 0;
};

/// One level tile: the key of its level pool, its height (more than 0, at
/// most 10000 units), how many instances the pool holds (1 to 100), and up to
/// 64 spawn points (places within ±10000 units, rotation -360..360 degrees).
struct LevelTileData {
  std::string name;
  float height = 0;
  int instances = 1;
  std::vector<LevelSpawnPointData> spawnPoints;
};

/// One queue pool: its key, the level object it copies, and how many copies (1 to 1000).
struct LevelPoolData {
  std::string tag;
  std::string templateName;
  int size = 1;
};

struct LevelContentData {
  /// Bottom edge of the first tile.
  Vector3 nextSpawnPosition{0, 0, 0};
  /// Half the view's height until a virtual camera reports it, world units.
  float cameraHeight = 8.9f;
  /// The remover's distance below the view's bottom edge (negative: below).
  float removerOffsetY = -4;
  std::vector<LevelPoolData> pools;
  std::vector<LevelTileData> tiles;
  /// The level kinds, 1 to 13, each named after a level name once; a kind's
  /// place is its index in the progression, and the first begins a new run.
  std::vector<EnvSpwanerCtrl::LevelsType> levels;
};

/// How one level object is made, as its entry of content/objects.json says.
/// A `handPlaced` object keeps the turn it is placed with.
using LevelObjectMaker = std::function<Template(const LevelObjectFeel& feel, bool handPlaced)>;

/// The level objects of content/objects.json, each read and checked by the
/// factory of its kind at load (file, entry and field named in errors).
struct LevelObjectKinds {
  /// JumpPlatformCtrl::jumpForce of every platform that launches, units/s
  /// (objects.json's platforms.jumpForce: the one place it is read from).
  float jumpForce = 0;
  /// By level object name (LevelObjectNames()).
  std::map<std::string, LevelObjectMaker> makers;
  /// A shooter's bullet.
  LevelObjectMaker bullet;
  /// The remover's trigger box, and its height until the first frame places it.
  Vector2 removerSize{0, 0};
  float removerY = 0;
  /// The numbers the factories read that GameTuning carries (its power-up
  /// and hazard parts; the rest stays empty here).
  GameTuning tuned;
};

/// Parses and checks the text of an objects file; `file` names it in errors.
LevelObjectKinds ParseLevelObjects(const std::string& text, const std::string& file);
/// Reads and checks `path` (default content/objects.json under the asset root).
LevelObjectKinds LoadLevelObjects(const std::string& path);
LevelObjectKinds LoadLevelObjects();

/// Parses and checks the text of a levels file; `file` names it in errors.
/// Every copy is made when the scene loads, so the counts are bounded: 1 to
/// 64 pools, 1 to 256 tiles, and per kind 1 to 256 tiles and 1 to 64 followers;
/// durations 0 to 1440 minutes.
/// Throws ContentError "<file>: <field>: <what is wrong>" for a missing or
/// wrong field, an unknown level object, pool key, tile or level name, a
/// repeated key or kind, a kind without tiles or followers, or a follower
/// that names no kind of the file.
LevelContentData ParseLevelContent(const std::string& text, const std::string& file);
/// Reads and checks `path` (default content/levels.json under the asset root).
LevelContentData LoadLevelContent(const std::string& path);
LevelContentData LoadLevelContent();

/// The level objects a pool may copy, by name: "NormalPlatform",
/// "BreakablePlatform", "CrumblingPlatform" (breaks without launching), "Spike", "Wings", "Immunity", "Boost",
/// "ClosingWalls", "LaserLeft", "LaserRight", "PatrolEnemy", "Shooter",
/// "SpikeBar", "LargeGear", "PatrolGear", as `kinds` describes them. An
/// empty template for any other name. `feel` gives the shakes and the
/// bursts; a `handPlaced` object keeps the turn it is placed with.
Template MakeLevelObjectTemplate(const LevelObjectKinds& kinds, const std::string& name,
                                 const LevelObjectFeel& feel = {}, bool handPlaced = false);
/// The names MakeLevelObjectTemplate knows.
const std::vector<std::string>& LevelObjectNames();
/// A tile: an empty root with one child per spawn point.
Template MakeTileTemplate(const LevelTileData& tile);

/// Adds the pool (first, so it fills before anything spawns), "SpawnerParent",
/// "Environment Swapner" and the remover "SpriteDestroyer" to the scene being
/// built, the pools copying the level objects of `kinds`. With `effects`, the level objects shake the view and the power-ups leave their
/// bursts (the scene's "Pick-up Bursts", added before the pool).
void AddLevelObjects(World& world, const LevelContentData& data, const LevelObjectKinds& kinds,
                     const EffectsContentData* effects = nullptr);

}  // namespace updraft
