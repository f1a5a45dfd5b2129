#include "content/level_objects.h"
#include "content/sprite_library.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "content/player_objects.h"
#include "engine/anim/particle_system.h"
#include "engine/core/file_io.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/bullet_ctrl.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/remove_sprites_ctrl.h"
#include "game/level/rotate_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "game/level/spawn_obj_ctrl.h"
#include "game/player/imune_power_up_ctrl.h"
#include "game/player/wings_platform_ctrl.h"

namespace updraft {
namespace {

using namespace content_json;

constexpr float kFieldHalfWidth = 5;

// ---- Parsing ------------------------------------------------------------------------

// Every pooled object is made when the scene loads: these bound what a scene load may cost.
constexpr int kMaxPoolSize = 1000;
constexpr int kMaxTileInstances = 100;
constexpr std::size_t kMaxPools = 64;
constexpr std::size_t kMaxTiles = 256;
constexpr std::size_t kMaxSpawnPoints = 64;
constexpr std::size_t kMaxFollowers = 64;
// Heights and places, units; the field is 10 wide.
constexpr float kMaxPlace = 10000;

int RequireInt(const Json& object, const std::string& key, int minimum, const std::string& file,
               const std::string& parent, int maximum = 1000000) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_number_integer()) Fail(file, Join(parent, key), "must be a whole number");
  long long i = v.get<long long>();
  if (i < minimum || i > maximum)
    Fail(file, Join(parent, key), "must be from " + std::to_string(minimum) + " to " + std::to_string(maximum));
  return static_cast<int>(i);
}

float Place(const Json& object, const std::string& key, const std::string& file, const std::string& parent) {
  return Between(object, key, -kMaxPlace, kMaxPlace, file, parent);
}

const Json& RequireArray(const Json& object, const std::string& key, const std::string& file,
                         const std::string& parent) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_array()) Fail(file, Join(parent, key), "must be an array");
  return v;
}

std::string RequireName(const Json& object, const std::string& key, const std::string& file,
                        const std::string& parent) {
  std::string s = RequireString(object, key, file, parent);
  if (s.empty()) Fail(file, Join(parent, key), "must not be empty");
  return s;
}


LevelSpawnPointData ParseSpawnPoint(const Json& j, const std::set<std::string>& poolKeys, const std::string& file,
                                    const std::string& path) {
  LevelSpawnPointData p;
  p.at = {Place(j, "x", file, path), Place(j, "y", file, path)};
  p.xMin = Place(j, "xMin", file, path);
  p.xMax = Place(j, "xMax", file, path);
  p.yMin = Place(j, "yMin", file, path);
  p.yMax = Place(j, "yMax", file, path);
  if (p.xMin > p.xMax) Fail(file, Join(path, "xMax"), "must not be less than xMin");
  if (p.yMin > p.yMax) Fail(file, Join(path, "yMax"), "must not be less than yMin");
  p.platformType = RequireName(j, "platformType", file, path);
  if (!poolKeys.count(p.platformType))
    Fail(file, Join(path, "platformType"), "\"" + p.platformType + "\" names no pool in pools");
  p.rotateObj = OptionalBool(j, "rotateObj", false, file, path);
  p.rotationDegreeZ = OptionalNumber(j, "rotationDegreeZ", 0, file, path);
  if (!(p.rotationDegreeZ >= -360 && p.rotationDegreeZ <= 360))
    Fail(file, Join(path, "rotationDegreeZ"), "must be from -360 to 360");
  return p;
}

EnvSpwanerCtrl::SubLevel TileRef(const Json& j, const std::map<std::string, float>& heights, const std::string& file,
                                 const std::string& path) {
  if (!j.is_string() || j.get<std::string>().empty()) Fail(file, path, "must be a tile name");
  std::string name = j.get<std::string>();
  auto it = heights.find(name);
  if (it == heights.end()) Fail(file, path, "\"" + name + "\" names no tile in tiles");
  return {name, it->second};
}

std::string LevelNameList() {
  std::string list;
  for (int i = 0; i < EnvSpwanerCtrl::kLevelNamesCount; ++i)
    list += (i ? ", " : "") + std::string(EnvSpwanerCtrl::ToString(static_cast<EnvSpwanerCtrl::LevelNames>(i)));
  return list;
}

EnvSpwanerCtrl::LevelsType ParseLevel(const Json& j, const std::map<std::string, float>& heights,
                                      const std::string& file, const std::string& path) {
  EnvSpwanerCtrl::LevelsType level;
  level.name = RequireName(j, "name", file, path);
  EnvSpwanerCtrl::LevelNames kind;
  if (!EnvSpwanerCtrl::TryParse(level.name, kind))
    Fail(file, Join(path, "name"), "\"" + level.name + "\" is no level name (one of " + LevelNameList() + ")");
  const Json& tiles = RequireArray(j, "tiles", file, path);
  if (tiles.empty()) Fail(file, Join(path, "tiles"), "must list at least one tile");
  Entries(tiles, 1, kMaxTiles, file, Join(path, "tiles"));
  for (std::size_t i = 0; i < tiles.size(); ++i)
    level.tiles.push_back(TileRef(tiles[i], heights, file, Index(Join(path, "tiles"), i)));
  level.minScorePointsCollected = RequireInt(j, "minScorePointsCollected", 0, file, path);
  level.isPowerUpNeeded = RequireBool(j, "isPowerUpNeeded", file, path);
  const Json& next = RequireArray(j, "nextLevel", file, path);
  if (next.empty()) Fail(file, Join(path, "nextLevel"), "must list at least one level kind");
  Entries(next, 1, kMaxFollowers, file, Join(path, "nextLevel"));
  for (std::size_t i = 0; i < next.size(); ++i) {
    std::string at = Index(Join(path, "nextLevel"), i);
    EnvSpwanerCtrl::LevelNames name;
    if (!next[i].is_string() || !EnvSpwanerCtrl::TryParse(next[i].get<std::string>(), name))
      Fail(file, at, "must be a level name");
    level.nextLevel.push_back(name);
  }
  // A day of play is far past any sensible kind.
  level.minDurationInMin = NotNegative(j, "minDurationInMin", file, path, 1440);
  level.maxDurationInMin = NotNegative(j, "maxDurationInMin", file, path, 1440);
  if (level.maxDurationInMin < level.minDurationInMin)
    Fail(file, Join(path, "maxDurationInMin"), "must not be less than minDurationInMin");
  if (auto it = j.find("powerUpTile"); it != j.end())
    level.powerUpTile = TileRef(*it, heights, file, Join(path, "powerUpTile"));
  else if (level.isPowerUpNeeded)
    Fail(file, Join(path, "powerUpTile"), "missing (isPowerUpNeeded is true)");
  return level;
}

// ---- Level objects ------------------------------------------------------------------


SpriteRenderer& AddSprite(GameObject& object, const char* sprite, Vector2 size, int order = 2) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(sprite);
  renderer.SetSize(size);
  renderer.sortingOrder = order;
  return renderer;
}

// The character's death routine shakes the view by the object it touched.
void AddDeathShake(GameObject& object, const LevelObjectFeel& feel) {
  if (feel.death) AddShake(object, *feel.death);
}

GameObject& EnemyPart(GameObject& parent, const char* name, const char* sprite, Vector2 size, Vector2 box,
                      const LevelObjectFeel& feel) {
  GameObject& part = parent.world().CreateGameObject(name, &parent);
  part.SetTag("Enemy");
  AddSprite(part, sprite, size);
  part.AddComponent<BoxCollider2D>().size = box;
  AddDeathShake(part, feel);
  return part;
}

void BuildWings(GameObject& root, const LevelObjectFeel& feel) {
  root.SetTag("Wings");
  AddSprite(root, "wings.png", {1, 1}, 3);
  auto& trigger = root.AddComponent<CircleCollider2D>();
  trigger.radius = 0.5f;
  trigger.isTrigger = true;
  root.AddComponent<WingsPlatformCtrl>().particleDestroySystem = feel.wingsBurst;
  if (feel.pickUp) AddShake(root, *feel.pickUp);
}

void BuildImunePowerUp(GameObject& root, bool immunity, const LevelObjectFeel& feel) {
  AddSprite(root, immunity ? "immunity_orb.png" : "boost.png", {0.75f, 0.75f}, 3);
  auto& trigger = root.AddComponent<CircleCollider2D>();
  trigger.radius = 0.4f;
  trigger.isTrigger = true;
  auto& ctrl = root.AddComponent<ImunePowerUpCtrl>();
  ctrl.addImunity = immunity;
  ctrl.particleDestroySystem = immunity ? feel.immunityBurst : feel.boostBurst;
  if (feel.pickUp) AddShake(root, *feel.pickUp);
  // Immunity: 2 s at 14 units/s; boost: one launch three times as high as a platform's.
  ctrl.jumpForce = immunity ? 14.0f : 17.0f;
}

// Two blocks that close in on the root from the field's edges, leaving a gap
// of twice `offset`. The root shares the blocks' tag so the remover takes the
// whole trap at once and the pool brings it back whole.
void BuildClosingWalls(GameObject& root, const LevelObjectFeel& feel) {
  World& world = root.world();
  root.SetTag("Enemy");
  GameObject& target = world.CreateGameObject("Target", &root);
  auto& move = root.AddComponent<MoveToPointCtrl>();
  move.targetPointGameObj = target;
  move.speed = 2.5f;
  move.offset = 1.3f;
  move.animOffset = -3;  // starts once the trap is well inside the view
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = EnemyPart(root, side < 0 ? "WallLeft" : "WallRight", "wall_block.png", {5, 0.75f}, {5, 0.7f}, feel);
    wall.transform().SetLocalPosition({side * 7.5f, 0, 0});
    move.gameObjects.push_back(wall);
  }
}

// An emitter on one edge of the field and a beam across 6 of its 10 units.
void BuildLaser(GameObject& root, bool fromLeft, const LevelObjectFeel& feel) {
  World& world = root.world();
  root.SetTag("Enemy");
  auto& emitter = AddSprite(root, "laser_emitter.png", {0.6f, 0.6f}, 3);
  emitter.flipX = !fromLeft;
  GameObject& beam = EnemyPart(root, "Beam", "laser_beam.png", {6, 0.25f}, {6, 0.2f}, feel);
  beam.transform().SetLocalPosition({fromLeft ? 3.2f : -3.2f, 0, 0});
  (void)world;
}

// A root with two patrol points and the patrolling part between them.
void BuildPatrol(GameObject& root, const char* sprite, Vector2 size, float halfRange, float speed, bool constant,
                 const LevelObjectFeel& feel) {
  World& world = root.world();
  root.SetTag("Enemy");
  GameObject& a = world.CreateGameObject("PointA", &root);
  a.transform().SetLocalPosition({-halfRange, 0, 0});
  GameObject& b = world.CreateGameObject("PointB", &root);
  b.transform().SetLocalPosition({halfRange, 0, 0});
  GameObject& mover = EnemyPart(root, "Mover", sprite, size, size * 0.8f, feel);
  auto& patrol = root.AddComponent<PatrolCtrl>();
  patrol.points = {a, b};
  patrol.movingObj = mover;
  patrol.speed = speed;
  patrol.constantSpeed = constant;
}

void BuildShooter(GameObject& root, const LevelObjectFeel& feel) {
  root.SetTag("Enemy");
  AddSprite(root, "shooter.png", {1, 1}, 3);
  root.AddComponent<BoxCollider2D>().size = {0.9f, 0.9f};
  AddDeathShake(root, feel);
  auto& shoot = root.AddComponent<ShootCtrl>();
  shoot.bulletTemplate = MakeBulletTemplate(feel.death);
  shoot.spawnBulletEachTimeSeconds = 1.8f;
}

using Builder = void (*)(GameObject&, const LevelObjectFeel&);

const std::map<std::string, Builder>& Builders() {
  using F = const LevelObjectFeel&;
  static const std::map<std::string, Builder> builders = {
      {"Wings", [](GameObject& r, F f) { BuildWings(r, f); }},
      {"Immunity", [](GameObject& r, F f) { BuildImunePowerUp(r, true, f); }},
      {"Boost", [](GameObject& r, F f) { BuildImunePowerUp(r, false, f); }},
      {"ClosingWalls", [](GameObject& r, F f) { BuildClosingWalls(r, f); }},
      {"LaserLeft", [](GameObject& r, F f) { BuildLaser(r, true, f); }},
      {"LaserRight", [](GameObject& r, F f) { BuildLaser(r, false, f); }},
      {"PatrolEnemy", [](GameObject& r, F f) { BuildPatrol(r, "enemy_patrol.png", {1, 1}, 3.8f, 2.5f, true, f); }},
      {"PatrolGear", [](GameObject& r, F f) { BuildPatrol(r, "gear.png", {2.2f, 2.2f}, 3.2f, 0.9f, false, f); }},
      {"Shooter", [](GameObject& r, F f) { BuildShooter(r, f); }},
      {"SpikeBar",
       [](GameObject& r, F f) {
         r.SetTag("Enemy");
         AddSprite(r, "wall_block.png", {3, 0.5f});
         r.AddComponent<BoxCollider2D>().size = {3, 0.45f};
         AddDeathShake(r, f);
       }},
      {"LargeGear",
       [](GameObject& r, F f) {
         r.SetTag("Enemy");
         AddSprite(r, "gear.png", {3, 3});
         r.AddComponent<CircleCollider2D>().radius = 1.35f;
         r.AddComponent<RotateCtrl>();
         AddDeathShake(r, f);
       }},
  };
  return builders;
}

}  // namespace

const std::vector<std::string>& LevelObjectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = {"NormalPlatform", "BreakablePlatform", "CrumblingPlatform", "Spike"};
    for (const auto& [name, builder] : Builders()) out.push_back(name);
    return out;
  }();
  return names;
}

Template MakeLevelObjectTemplate(const std::string& name, float platformJumpForce, const LevelObjectFeel& feel) {
  // Platforms and the spike are the player's own templates.
  if (name == "NormalPlatform") return MakeNormalPlatformTemplate(platformJumpForce, feel.landing);
  if (name == "BreakablePlatform") return MakeBreakablePlatformTemplate(platformJumpForce, feel.landing);
  if (name == "CrumblingPlatform") return MakeCrumblingPlatformTemplate(feel.landing);
  if (name == "Spike") {
    Template spike = MakeSpikeTemplate(feel.death);
    return Template("Spike", [spike](GameObject& root) {
      spike.Build(root);
      root.AddComponent<RotateCtrl>();
    });
  }
  auto it = Builders().find(name);
  if (it == Builders().end()) return {};
  Builder build = it->second;
  return Template(name, [build, feel](GameObject& root) { build(root, feel); });
}

Template MakeBulletTemplate(std::optional<ShakeData> death) {
  return Template("Bullet", [death](GameObject& root) {
    root.SetTag("Enemy");
    root.SetLayer(ShootCtrl::kBulletLayer);
    AddSprite(root, "bullet.png", {0.3f, 0.3f}, 4);
    auto& body = root.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    root.AddComponent<CircleCollider2D>().radius = 0.15f;
    root.AddComponent<BulletCtrl>().bulletSpeed = 5;
    if (death) AddShake(root, *death);
  });
}

Template MakeTileTemplate(const LevelTileData& tile) {
  return Template(tile.name, [tile](GameObject& root) {
    World& world = root.world();
    for (std::size_t i = 0; i < tile.spawnPoints.size(); ++i) {
      const LevelSpawnPointData& p = tile.spawnPoints[i];
      GameObject& point = world.CreateGameObject("SpawnPoint" + std::to_string(i), &root);
      point.transform().SetLocalPosition({p.at.x, p.at.y, 0});
      auto& spawn = point.AddComponent<SpawnObjCtrl>();
      spawn.xMin = p.xMin;
      spawn.xMax = p.xMax;
      spawn.yMin = p.yMin;
      spawn.yMax = p.yMax;
      spawn.platformType = p.platformType;
      spawn.rotateObj = p.rotateObj;
      spawn.rotationDegreeZ = p.rotationDegreeZ;
    }
  });
}

LevelContentData ParseLevelContent(const std::string& text, const std::string& file) {
  const Json root = Parse(text, file);
  if (!root.is_object()) Fail(file, "(top level)", "must be an object");
  LevelContentData data;
  data.nextSpawnPosition = {0, Place(root, "startHeight", file, ""), 0};
  data.cameraHeight = Number(root, "cameraHalfHeight", file, "");
  if (data.cameraHeight <= 0) Fail(file, "cameraHalfHeight", "must be more than 0");
  if (data.cameraHeight > kMaxPlace) Fail(file, "cameraHalfHeight", "must be at most 10000");
  data.removerOffsetY = Place(root, "removerOffsetY", file, "");

  std::set<std::string> poolKeys;
  const Json& pools = RequireArray(root, "pools", file, "");
  Entries(pools, 1, kMaxPools, file, "pools");
  for (std::size_t i = 0; i < pools.size(); ++i) {
    std::string path = Index("pools", i);
    LevelPoolData pool;
    pool.tag = RequireName(pools[i], "tag", file, path);
    if (!poolKeys.insert(pool.tag).second) Fail(file, Join(path, "tag"), "\"" + pool.tag + "\" is repeated");
    pool.templateName = RequireName(pools[i], "template", file, path);
    if (!MakeLevelObjectTemplate(pool.templateName))
      Fail(file, Join(path, "template"), "\"" + pool.templateName + "\" is no level object");
    pool.size = RequireInt(pools[i], "size", 1, file, path, kMaxPoolSize);
    data.pools.push_back(std::move(pool));
  }

  std::map<std::string, float> heights;
  const Json& tiles = RequireArray(root, "tiles", file, "");
  Entries(tiles, 1, kMaxTiles, file, "tiles");
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    std::string path = Index("tiles", i);
    LevelTileData tile;
    tile.name = RequireName(tiles[i], "name", file, path);
    tile.height = Number(tiles[i], "height", file, path);
    if (tile.height <= 0) Fail(file, Join(path, "height"), "must be more than 0");
    if (tile.height > kMaxPlace) Fail(file, Join(path, "height"), "must be at most 10000");
    if (!heights.emplace(tile.name, tile.height).second)
      Fail(file, Join(path, "name"), "\"" + tile.name + "\" is repeated");
    tile.instances = RequireInt(tiles[i], "instances", 1, file, path, kMaxTileInstances);
    const Json& points = RequireArray(tiles[i], "spawnPoints", file, path);
    Entries(points, 0, kMaxSpawnPoints, file, Join(path, "spawnPoints"));
    for (std::size_t k = 0; k < points.size(); ++k)
      tile.spawnPoints.push_back(ParseSpawnPoint(points[k], poolKeys, file, Index(Join(path, "spawnPoints"), k)));
    data.tiles.push_back(std::move(tile));
  }

  // A kind's place in the list is its index; the first begins every new run.
  const Json& levels = RequireArray(root, "levels", file, "");
  Entries(levels, 1, EnvSpwanerCtrl::kLevelNamesCount, file, "levels");
  for (std::size_t i = 0; i < levels.size(); ++i)
    data.levels.push_back(ParseLevel(levels[i], heights, file, Index("levels", i)));
  const EnvSpwanerCtrl::LevelIndexTable index = EnvSpwanerCtrl::IndexLevels(data.levels);
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    const EnvSpwanerCtrl::LevelsType& level = data.levels[i];
    EnvSpwanerCtrl::LevelNames kind;
    EnvSpwanerCtrl::TryParse(level.name, kind);
    if (index[static_cast<std::size_t>(kind)] != static_cast<std::int32_t>(i))
      Fail(file, Join(Index("levels", i), "name"), "\"" + level.name + "\" is repeated");
    for (std::size_t k = 0; k < level.nextLevel.size(); ++k)
      if (index[static_cast<std::size_t>(level.nextLevel[k])] < 0)
        Fail(file, Index(Join(Index("levels", i), "nextLevel"), k),
             "\"" + std::string(EnvSpwanerCtrl::ToString(level.nextLevel[k])) + "\" has no level kind in levels");
  }
  return data;
}

LevelContentData LoadLevelContent(const std::string& path) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, content_json::kMaxContentFileBytes, &why);
  if (!bytes) throw ContentError(path + ": cannot be read (" + why + ")");
  return ParseLevelContent(std::string(bytes->begin(), bytes->end()), path);
}

LevelContentData LoadLevelContent() { return LoadLevelContent(AssetPath("content/levels.json")); }

void AddLevelObjects(World& world, const LevelContentData& data, float platformJumpForce,
                     const EffectsContentData* effects) {
  LevelObjectFeel feel;
  if (effects) {
    feel.landing = effects->landing;
    feel.pickUp = effects->pickUp;
    feel.death = effects->death;
    // One burst per kind for every pooled copy: a taken power-up is switched
    // off at once, so a burst of its own would vanish with it.
    GameObject& bursts = world.CreateGameObject("Pick-up Bursts");
    auto burst = [&](const char* name, const BurstData& b) {
      // White sparkles, tinted per kind.
      ParticleSystem& ps = AddParticleLook(world, bursts, name, "star.png", b.look);
      ps.main.startColor = b.color;
      ps.sortingOrder = 12;
      return Ref<ParticleSystem>(ps);
    };
    feel.wingsBurst = burst("WingsBurst", effects->wingsBurst);
    feel.immunityBurst = burst("ImmunityBurst", effects->immunityBurst);
    feel.boostBurst = burst("BoostBurst", effects->boostBurst);
  }
  GameObject& poolObject = world.CreateGameObject("Object Pool");
  auto& pool = poolObject.AddComponent<ObjectPoolerCtrl>();
  for (const LevelPoolData& p : data.pools)
    pool.pools.push_back({p.tag, {MakeLevelObjectTemplate(p.templateName, platformJumpForce, feel)}, true, p.size});
  for (const LevelTileData& t : data.tiles) pool.levelPools.push_back({t.name, {MakeTileTemplate(t)}, true, t.instances});

  world.CreateGameObject("Spawned Objects").SetTag("SpawnerParent");

  GameObject& swapner = world.CreateGameObject("Environment Swapner");
  auto& env = swapner.AddComponent<EnvSpwanerCtrl>();
  env.nextSpawnPosition = data.nextSpawnPosition;
  env.cameraHeight = data.cameraHeight;
  env.Levels = data.levels;

  GameObject& remover = world.CreateGameObject("Sprite Destroyer");
  remover.SetTag("SpriteDestroyer");
  remover.transform().SetPosition({0, -100, 0});
  auto& body = remover.AddComponent<Rigidbody2D>();
  body.gravityScale = 0;
  body.fixedRotation = true;
  auto& box = remover.AddComponent<BoxCollider2D>();
  // Wider than the field, so nothing slips past at the edges.
  box.size = {kFieldHalfWidth * 4, 1};
  box.isTrigger = true;
  remover.AddComponent<RemoveSpritesCtrl>().offsetY = data.removerOffsetY;
}

}  // namespace updraft
