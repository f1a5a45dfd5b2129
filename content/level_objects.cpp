#include "content/level_objects.h"
#include "content/sprite_library.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "content/look_fields.h"
#include "content/player_objects.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/particle_system.h"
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
#include "game/player/jump_platform_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"
#include "game/player/wings_platform_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

// ---- Parsing ------------------------------------------------------------------------

// Every pooled object is made when the scene loads: these bound what a scene load may cost.
constexpr int kMaxPoolSize = 1000;
// Copies of one tile. With kMaxTiles this caps the file at 256 * 100 = 25600 tile objects, before
// their spawn points are counted.
constexpr int kMaxTileInstances = 100;
// With kMaxPoolSize this allows at most 64 * 1000 = 64000 pooled objects.
constexpr std::size_t kMaxPools = 64;
// Bounds the file's tile list and also the tile list of a single level kind, which may name the
// same tile more than once.
constexpr std::size_t kMaxTiles = 256;
constexpr std::size_t kMaxSpawnPoints = 64;
constexpr std::size_t kMaxFollowers = 64;
// Heights and places, units; the field is 10 wide.
constexpr float kMaxPlace = 10000;

// Each field within its own limit, all of them together would still make
// 1.7 million objects (1.4 GB, seconds of loading): the whole content gets a
// budget too. The costs are what one object took, measured with max RSS on
// a Debug desktop build over the shipped templates (14,000 pooled copies:
// +47 MB; 2,600 tile copies with 14,500 spawn points: +11 MB), rounded up.
// The shipped content takes under 1 MB of it.
constexpr long long kPooledObjectBytes = 4096;
constexpr long long kTileObjectBytes = 768;
constexpr long long kLevelMemoryBudgetBytes = 48ll << 20;
constexpr long long kMaxLevelObjectsAtOnce = 20000;

/// Fails naming the largest entry when everything the level content makes
/// at the scene's load (pooled copies, tile copies and their spawn points)
/// is more than a phone should be asked to hold.
void CheckLevelBudget(const LevelContentData& data, const std::string& file) {
  long long objects = 0, bytes = 0, largestBytes = -1;
  std::string largest;
  for (std::size_t i = 0; i < data.pools.size(); ++i) {
    const long long n = data.pools[i].size, b = n * kPooledObjectBytes;
    objects += n;
    bytes += b;
    if (b > largestBytes) largestBytes = b, largest = Join(Index("pools", i), "size");
  }
  for (std::size_t i = 0; i < data.tiles.size(); ++i) {
    const long long n = static_cast<long long>(data.tiles[i].instances) * (1 + static_cast<long long>(data.tiles[i].spawnPoints.size()));
    const long long b = n * kTileObjectBytes;
    objects += n;
    bytes += b;
    if (b > largestBytes) largestBytes = b, largest = Join(Index("tiles", i), "instances");
  }
  if (objects <= kMaxLevelObjectsAtOnce && bytes <= kLevelMemoryBudgetBytes) return;
  auto megabytes = [](long long b) { return std::to_string((b + (1 << 20) - 1) >> 20) + " MB"; };
  Fail(file, largest,
       "the level content is too large: " + std::to_string(objects) + " objects at once, about " + megabytes(bytes) +
           " (at most " + std::to_string(kMaxLevelObjectsAtOnce) + " objects and " + megabytes(kLevelMemoryBudgetBytes) +
           "); this entry is the largest part, about " + megabytes(largestBytes));
}

// The number must be written as an integer: the parser stores 5.0 as floating point, so it is
// refused. A value past the long long range turns negative on conversion and then falls below the
// minimum, which is 0 or 1 at the calls here.
int RequireInt(const Json& object, const std::string& key, int minimum, const std::string& file,
               const std::string& parent, int maximum = 1000000) {
  const Json& v = Require(object, key, file, parent);
  if (!v.is_number_integer()) Fail(file, Join(parent, key), "must be a whole number");
  long long i = v.get<long long>();
  // Tested as long long, before the cast, so a value too big for int is reported instead of being
  // cut down to one that fits.
  if (i < minimum || i > maximum)
    Fail(file, Join(parent, key), "must be from " + std::to_string(minimum) + " to " + std::to_string(maximum));
  return static_cast<int>(i);
}

// Both ends are allowed: -10000 and 10000 pass.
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


// `poolKeys` must already hold the tag of every pool in the file, because the point's platformType
// is checked against it at once.
LevelSpawnPointData ParseSpawnPoint(const Json& j, const std::set<std::string>& poolKeys, const std::string& file,
                                    const std::string& path) {
  LevelSpawnPointData p;
  p.at = {Place(j, "x", file, path), Place(j, "y", file, path)};
  p.xMin = Place(j, "xMin", file, path);
  p.xMax = Place(j, "xMax", file, path);
  p.yMin = Place(j, "yMin", file, path);
  p.yMax = Place(j, "yMax", file, path);
  // Equal ends pass, which pins that axis to one value; only a reversed range is refused.
  if (p.xMin > p.xMax) Fail(file, Join(path, "xMax"), "must not be less than xMin");
  if (p.yMin > p.yMax) Fail(file, Join(path, "yMax"), "must not be less than yMin");
  p.platformType = RequireName(j, "platformType", file, path);
  // The name is compared with the pools' tags, not with the names of the level objects they are
  // filled with.
  if (!poolKeys.count(p.platformType))
    Fail(file, Join(path, "platformType"), "\"" + p.platformType + "\" names no pool in pools");
  p.rotateObj = OptionalBool(j, "rotateObj", false, file, path);
  p.rotationDegreeZ = OptionalNumber(j, "rotationDegreeZ", 0, file, path);
  if (!(p.rotationDegreeZ >= -360 && p.rotationDegreeZ <= 360))
    Fail(file, Join(path, "rotationDegreeZ"), "must be from -360 to 360");
  return p;
}

// Looks the tile up by name and returns it together with its height, so a level kind carries the
// heights it needs and no later lookup in the tile list is required. `heights` must be complete
// before the first call.
EnvSpwanerCtrl::SubLevel TileRef(const Json& j, const std::map<std::string, float>& heights, const std::string& file,
                                 const std::string& path) {
  // The type test has to come first: get<std::string>() on a number would throw the JSON library's
  // own exception, without the file and field path.
  if (!j.is_string() || j.get<std::string>().empty()) Fail(file, path, "must be a tile name");
  std::string name = j.get<std::string>();
  auto it = heights.find(name);
  if (it == heights.end()) Fail(file, path, "\"" + name + "\" names no tile in tiles");
  return {name, it->second};
}

// Walks the enum by number, so the names must run from 0 to kLevelNamesCount - 1 without holes.
// Gives "A, B, C" for the error message about an unknown kind.
std::string LevelNameList() {
  std::string list;
  for (int i = 0; i < EnvSpwanerCtrl::kLevelNamesCount; ++i)
    list += (i ? ", " : "") + std::string(EnvSpwanerCtrl::ToString(static_cast<EnvSpwanerCtrl::LevelNames>(i)));
  return list;
}

// Checks all that one kind can be checked for alone. Whether its followers are present in the file
// is left to LevelsFrom, since a kind may name one that stands later in the list.
EnvSpwanerCtrl::LevelsType ParseLevel(const Json& j, const std::map<std::string, float>& heights,
                                      const std::string& file, const std::string& path) {
  EnvSpwanerCtrl::LevelsType level;
  level.name = RequireName(j, "name", file, path);
  EnvSpwanerCtrl::LevelNames kind;
  if (!EnvSpwanerCtrl::TryParse(level.name, kind))
    Fail(file, Join(path, "name"), "\"" + level.name + "\" is no level name (one of " + LevelNameList() + ")");
  const Json& tiles = RequireArray(j, "tiles", file, path);
  // Tested ahead of Entries for the clearer message; what Entries adds here is the upper limit.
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
    // TryParse proves just that the text is a known level name. The file may still lack an entry
    // for it, which LevelsFrom finds out once the whole list is read.
    if (!next[i].is_string() || !EnvSpwanerCtrl::TryParse(next[i].get<std::string>(), name))
      Fail(file, at, "must be a level name");
    level.nextLevel.push_back(name);
  }
  // A day of play is far past any sensible kind.
  level.minDurationInMin = NotNegative(j, "minDurationInMin", file, path, 1440);
  level.maxDurationInMin = NotNegative(j, "maxDurationInMin", file, path, 1440);
  // Equal times are accepted and give the kind a fixed duration, for example 2 and 2.
  if (level.maxDurationInMin < level.minDurationInMin)
    Fail(file, Join(path, "maxDurationInMin"), "must not be less than minDurationInMin");
  // A powerUpTile that is given is checked even when isPowerUpNeeded is false, so a misspelt tile
  // name still stops the load. Leaving it out is an error just when the flag is true.
  if (auto it = j.find("powerUpTile"); it != j.end())
    level.powerUpTile = TileRef(*it, heights, file, Join(path, "powerUpTile"));
  else if (level.isPowerUpNeeded)
    Fail(file, Join(path, "powerUpTile"), "missing (isPowerUpNeeded is true)");
  return level;
}

// ---- Level objects ------------------------------------------------------------------

void AddSprite(GameObject& object, const WorldLook& look) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(look.sprite);
  renderer.SetSize(look.size);
  renderer.sortingOrder = look.order;
}

// The character's death routine shakes the view by the object it touched.
void AddDeathShake(GameObject& object, const LevelObjectFeel& feel) {
  if (feel.death) AddShake(object, *feel.death);
}

/// A deadly part: its look and its solid box.
struct PartData {
  WorldLook look;
  Vector2 box{1, 1};
};

PartData PartField(const Fields& f) { return {WorldLookField(f), f.Size("box", kMinSolidSize, kMaxWorldSize)}; }

// Makes a tagged child with look, box and shake, and returns it so that the caller can place it or
// hand it to a controller. Its local position is left for the caller to set.
GameObject& EnemyPart(GameObject& parent, const char* name, const PartData& part, const LevelObjectFeel& feel) {
  GameObject& object = parent.world().CreateGameObject(name, &parent);
  object.SetTag("Enemy");
  AddSprite(object, part.look);
  object.AddComponent<BoxCollider2D>().size = part.box;
  AddDeathShake(object, feel);
  return object;
}

// Each factory reads its kind's entry of content/objects.json (at load, so a
// bad entry stops the start) and returns how to build one from those fields;
// `top` is the whole file, for the fields kinds share.
// A factory also notes the numbers it read in `kinds.tuned` (GameTuning).
using Factory = LevelObjectMaker (*)(const Fields& entry, const Fields& top, LevelObjectKinds& kinds);

/// Sprite frames shown one after another, `frameSeconds` each.
struct FramesData {
  std::vector<std::string> sprites;
  float frameSeconds = 0;
};

// Checks each sprite name while loading, so a bad frame is reported with its index, such as
// "sprites[2]", and not when the animation is first built.
FramesData FramesField(const Fields& f) {
  FramesData frames;
  const Json& list = f.List("sprites", 1, 64);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = "sprites[" + std::to_string(i) + "]";
    if (!list[i].is_string() || list[i].get<std::string>().empty()) f.Fail(at, "must be a sprite file name");
    CheckSprite(f, at, list[i].get<std::string>());
    frames.sprites.push_back(list[i].get<std::string>());
  }
  // More than 0, and the list holds at least one sprite, so Length is above 0 for the animator
  // states built from these frames.
  frames.frameSeconds = f.Positive("frameSeconds", 60);
  return frames;
}

using SpriteKeys = std::vector<AnimationClip::Key<std::shared_ptr<const Sprite>>>;

// Frame i starts at i * frameSeconds. Three frames of 0.1 s get keys at 0, 0.1 and 0.2.
SpriteKeys Keys(const FramesData& frames) {
  SpriteKeys keys;
  for (std::size_t i = 0; i < frames.sprites.size(); ++i)
    keys.push_back({frames.frameSeconds * static_cast<float>(i), LoadWorldSprite(frames.sprites[i])});
  return keys;
}

// Counts the last frame's own time too: three frames of 0.1 s last 0.3 s, although the last key is
// at 0.2. A state made any shorter would cut that frame off.
float Length(const FramesData& frames) { return frames.frameSeconds * static_cast<float>(frames.sprites.size()); }

/// "bounce" plays the squash frames over the platform's rest frame.
std::shared_ptr<const AnimatorController> BounceController(const std::string& rest, const FramesData& squash) {
  // The clips find the sprite by the child name "Collider", which Platform gives the object
  // holding the renderer. Renaming one means renaming the other, here and in BreakController.
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("bounce");
  auto idle = std::make_shared<AnimationClip>();
  idle->Sprites("Collider", {{0, LoadWorldSprite(rest)}});
  c->AddState("Idle", 1, true, idle);
  // The drawn frames: squashed, then rebounding; Idle puts the rest frame back.
  auto bounce = std::make_shared<AnimationClip>();
  bounce->Sprites("Collider", Keys(squash));
  c->AddState("Bounce", Length(squash), false, bounce);
  // Any state, so a landing during the squash starts it again.
  c->AddTransition({.from = "", .fromAnyState = true, .to = "Bounce", .conditions = {{"bounce"}}, .canTransitionToSelf = true});
  // Needs no trigger: the state is left after one full pass. Four squash frames of 0.05 s bring
  // the rest frame back after 0.2 s.
  c->AddTransition({.from = "Bounce", .to = "Idle", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  return c;
}

/// "BreakTile" plays the breaking frames, then switches the whole platform off.
std::shared_ptr<const AnimatorController> BreakController(const std::string& whole, const FramesData& breaking) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("BreakTile");
  // Intact puts the whole frame back: a platform the pool hands out again
  // would otherwise still show its last scraps while it launches.
  auto intact = std::make_shared<AnimationClip>();
  intact->Sprites("Collider", {{0, LoadWorldSprite(whole)}});
  c->AddState("Intact", 1, true, intact);
  auto clip = std::make_shared<AnimationClip>();
  clip->Sprites("Collider", Keys(breaking));
  c->AddState("Breaking", Length(breaking), false, clip);
  auto gone = std::make_shared<AnimationClip>();
  // The whole platform goes, so the pool hands it out again intact (its
  // animator starts over when its object is activated again).
  gone->Active("", {{0, false}});
  c->AddState("ResetBreakableTileAnim", 1, true, gone);
  c->AddTransition({.from = "Intact", .to = "Breaking", .conditions = {{"BreakTile"}}});
  c->AddTransition(
      {.from = "Breaking", .to = "ResetBreakableTileAnim", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  return c;
}

// A one-way platform under a parent with the animator: one that launches
// (at the shared jumpForce) bounces, or breaks after its launch when
// breakable; one that does not launch only breaks under the character.
LevelObjectMaker Platform(const Fields& f, const Fields& top, LevelObjectKinds&) {
  const Fields shared = top.Child("platforms");
  const float jumpForce = shared.Positive("jumpForce", 1000);
  const Vector2 size = shared.Size("size", kMaxWorldSize);
  const std::string sprite = SpriteField(f, "sprite");
  const bool launches = f.Bool("launches");
  const bool breakable = f.Bool("breakable");
  if (!launches && !breakable) f.Fail("breakable", "must be true when launches is false");
  const FramesData frames = FramesField(shared.Child(breakable ? "breaking" : "bounce"));
  const std::string name = f.path();
  return [=](const LevelObjectFeel& feel, bool) {
    const auto controller = breakable ? BreakController(sprite, frames) : BounceController(sprite, frames);
    const std::optional<ShakeData> landing = feel.landing;
    return Template(name, [=](GameObject& root) {
      GameObject& collider = root.world().CreateGameObject("Collider", &root);
      auto& renderer = collider.AddComponent<SpriteRenderer>();
      renderer.sprite = LoadWorldSprite(sprite);
      renderer.SetSize(size);
      auto& box = collider.AddComponent<BoxCollider2D>();
      box.size = renderer.size();
      box.oneWayPlatform = true;
      box.friction = 0;
      if (launches) {
        auto& jump = collider.AddComponent<JumpPlatformCtrl>();
        jump.jumpForce = jumpForce;
        jump.isBreakable = breakable;
      }
      if (breakable) collider.AddComponent<PlatformBreakableCtrl>();
      if (landing) AddShake(collider, *landing);
      root.AddComponent<Animator>().controller = controller;
    });
  };
}

LevelObjectMaker Wings(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook look = WorldLookField(f);
  const float radius = f.Between("radius", kMinSolidSize, kMaxWorldSize);
  const float seconds = f.Positive("flightSeconds", 3600);
  const float speed = f.Positive("flightSpeed", 1000);
  kinds.tuned.flights.wings = {seconds, speed};
  const std::string name = f.path();
  return [=](const LevelObjectFeel& feel, bool) {
    return Template(name, [=](GameObject& root) {
      root.SetTag("Wings");
      AddSprite(root, look);
      auto& trigger = root.AddComponent<CircleCollider2D>();
      trigger.radius = radius;
      trigger.isTrigger = true;
      auto& wings = root.AddComponent<WingsPlatformCtrl>();
      wings.particleDestroySystem = feel.wingsBurst;
      wings.flyDurationInSeconds = seconds;
      wings.speedAtEverySecond = speed;
      if (feel.pickUp) AddShake(root, *feel.pickUp);
    });
  };
}

// The immunity ring (a flight of `flightSeconds` at `speed` units/s) or the
// boost (one launch at `speed`).
LevelObjectMaker PowerUp(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook look = WorldLookField(f);
  const float radius = f.Between("radius", kMinSolidSize, kMaxWorldSize);
  const bool immunity = f.Choice("effect", {"immunity", "boost"}) == 0;
  const float speed = f.Positive("speed", 1000);
  const std::optional<float> seconds =
      immunity ? std::optional<float>(f.Positive("flightSeconds", 3600)) : std::nullopt;
  if (immunity)
    kinds.tuned.flights.immunity = {*seconds, speed};
  else
    kinds.tuned.flights.boostSpeed = speed;
  const std::string name = f.path();
  return [=](const LevelObjectFeel& feel, bool) {
    return Template(name, [=](GameObject& root) {
      AddSprite(root, look);
      auto& trigger = root.AddComponent<CircleCollider2D>();
      trigger.radius = radius;
      trigger.isTrigger = true;
      auto& ctrl = root.AddComponent<ImunePowerUpCtrl>();
      ctrl.addImunity = immunity;
      ctrl.particleDestroySystem = immunity ? feel.immunityBurst : feel.boostBurst;
      if (feel.pickUp) AddShake(root, *feel.pickUp);
      ctrl.jumpForce = speed;
      if (seconds) ctrl.speedAtEverySecond = *seconds;
    });
  };
}

// Two blocks that close in on the root from the field's edges, leaving a gap
// of twice `gapHalf`. The root shares the blocks' tag so the remover takes the
// whole trap at once and the pool brings it back whole.
LevelObjectMaker ClosingWalls(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const PartData wall = PartField(f);
  const float startX = f.Between("startX", -kMaxWorldSize, kMaxWorldSize);
  const float speed = f.Positive("speed", 1000);
  const float gapHalf = f.NotNegative("gapHalf", kMaxWorldSize);
  // Negative: the walls start once the trap is that far inside the view.
  const float startOffset = f.Between("startOffset", -kMaxWorldSize, kMaxWorldSize);
  kinds.tuned.walls = {wall.box, startX, speed, gapHalf, startOffset};
  const std::string name = f.path();
  return [=](const LevelObjectFeel& feel, bool) {
    return Template(name, [=](GameObject& root) {
      World& world = root.world();
      root.SetTag("Enemy");
      GameObject& target = world.CreateGameObject("Target", &root);
      auto& move = root.AddComponent<MoveToPointCtrl>();
      move.targetPointGameObj = target;
      move.speed = speed;
      move.offset = gapHalf;
      move.animOffset = startOffset;
      for (float side : {-1.0f, 1.0f}) {
        GameObject& block = EnemyPart(root, side < 0 ? "WallLeft" : "WallRight", wall, feel);
        block.transform().SetLocalPosition({side * startX, 0, 0});
        move.gameObjects.push_back(block);
      }
    });
  };
}

// An emitter on one edge of the field and a beam `beamOffset` from it towards the middle.
LevelObjectMaker Laser(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook emitter = WorldLookField(f.Child("emitter"));
  const PartData beam = PartField(f.Child("beam"));
  const bool fromLeft = f.Bool("fromLeft");
  const float offset = f.Between("beamOffset", -kMaxWorldSize, kMaxWorldSize);
  const std::string name = f.path();
  kinds.tuned.lasers[name] = {beam.box, offset, fromLeft};
  return [=](const LevelObjectFeel& feel, bool) {
    return Template(name, [=](GameObject& root) {
      root.SetTag("Enemy");
      AddSprite(root, emitter);
      root.GetComponent<SpriteRenderer>()->flipX = !fromLeft;
      GameObject& part = EnemyPart(root, "Beam", beam, feel);
      part.transform().SetLocalPosition({fromLeft ? offset : -offset, 0, 0});
    });
  };
}

// A root with two patrol points `halfRange` either side and the patrolling part between them.
LevelObjectMaker Patrol(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook look = WorldLookField(f);
  const float boxShare = f.Between("boxShare", 0.01f, 1);
  const float halfRange = f.NotNegative("halfRange", kMaxWorldSize);
  const float speed = f.Positive("speed", 1000);
  const bool constant = f.Bool("constantSpeed");
  const std::string name = f.path();
  kinds.tuned.patrols[name] = {look.size * boxShare, halfRange, speed, constant};
  return [=](const LevelObjectFeel& feel, bool) {
    return Template(name, [=](GameObject& root) {
      World& world = root.world();
      root.SetTag("Enemy");
      GameObject& a = world.CreateGameObject("PointA", &root);
      a.transform().SetLocalPosition({-halfRange, 0, 0});
      GameObject& b = world.CreateGameObject("PointB", &root);
      b.transform().SetLocalPosition({halfRange, 0, 0});
      GameObject& mover = EnemyPart(root, "Mover", {look, look.size * boxShare}, feel);
      auto& patrol = root.AddComponent<PatrolCtrl>();
      patrol.points = {a, b};
      patrol.movingObj = mover;
      patrol.speed = speed;
      patrol.constantSpeed = constant;
    });
  };
}

LevelObjectMaker Shooter(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const PartData body = PartField(f);
  const float interval = f.Positive("interval", 3600);
  kinds.tuned.shooter.box = body.box;
  kinds.tuned.shooter.interval = interval;
  const LevelObjectMaker bullet = kinds.bullet;
  const std::string name = f.path();
  return [=](const LevelObjectFeel& feel, bool handPlaced) {
    const Template shot = bullet(feel, handPlaced);
    return Template(name, [=](GameObject& root) {
      root.SetTag("Enemy");
      AddSprite(root, body.look);
      root.AddComponent<BoxCollider2D>().size = body.box;
      AddDeathShake(root, feel);
      auto& shoot = root.AddComponent<ShootCtrl>();
      shoot.bulletTemplate = shot;
      shoot.spawnBulletEachTimeSeconds = interval;
    });
  };
}

// A still deadly sprite with a box ("box") or a circle ("radius"); one that
// turns at random gets a turn of its own when the pool hands it out.
LevelObjectMaker Hazard(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook look = WorldLookField(f);
  if (f.Has("box") == f.Has("radius")) f.Fail("box", "give either box or radius");
  const std::optional<Vector2> box = f.Has("box") ? std::optional<Vector2>(f.Size("box", kMinSolidSize, kMaxWorldSize)) : std::nullopt;
  const float radius = box ? 0 : f.Between("radius", kMinSolidSize, kMaxWorldSize);
  const bool turns = f.Bool("turnsAtRandom");
  const std::string name = f.path();
  kinds.tuned.stillHazards[name] = {box.value_or(Vector2{0, 0}), radius, turns};
  return [=](const LevelObjectFeel& feel, bool handPlaced) {
    return Template(name, [=](GameObject& root) {
      root.SetTag("Enemy");
      AddSprite(root, look);
      if (box)
        root.AddComponent<BoxCollider2D>().size = *box;
      else
        root.AddComponent<CircleCollider2D>().radius = radius;
      if (turns && !handPlaced) root.AddComponent<RotateCtrl>();
      AddDeathShake(root, feel);
    });
  };
}

/// A bullet: dynamic body without gravity (so the shooter's push moves it),
/// solid circle tagged "Enemy" on the bullet layer, which meets only the
/// character's layer (so it passes platforms), BulletCtrl.
LevelObjectMaker Bullet(const Fields& f, const Fields&, LevelObjectKinds& kinds) {
  const WorldLook look = WorldLookField(f);
  const float radius = f.Between("radius", kMinSolidSize, kMaxWorldSize);
  const float speed = f.Positive("speed", 1000);
  kinds.tuned.shooter.bulletRadius = radius;
  kinds.tuned.shooter.bulletSpeed = speed;
  return [=](const LevelObjectFeel& feel, bool) {
    const std::optional<ShakeData> death = feel.death;
    return Template("Bullet", [=](GameObject& root) {
      root.SetTag("Enemy");
      root.SetLayer(ShootCtrl::kBulletLayer);
      AddSprite(root, look);
      auto& body = root.AddComponent<Rigidbody2D>();
      body.bodyType = RigidbodyType2D::Dynamic;
      body.gravityScale = 0;
      body.fixedRotation = true;
      root.AddComponent<CircleCollider2D>().radius = radius;
      root.AddComponent<BulletCtrl>().bulletSpeed = speed;
      if (death) AddShake(root, *death);
    });
  };
}

/// The level objects by name, each with its kind's factory.
const std::vector<std::pair<std::string, Factory>>& Factories() {
  // One table serves both the parser and LevelObjectNames, so the names accepted in levels.json
  // cannot drift from the kinds that can be built. Names sharing a factory differ through their
  // entries alone. Adding a row makes an entry of that name required in objects.json.
  static const std::vector<std::pair<std::string, Factory>> factories = {
      {"NormalPlatform", Platform}, {"BreakablePlatform", Platform}, {"CrumblingPlatform", Platform},
      {"Spike", Hazard},        {"Wings", Wings},         {"Immunity", PowerUp},       {"Boost", PowerUp},
      {"ClosingWalls", ClosingWalls}, {"LaserLeft", Laser}, {"LaserRight", Laser},
      {"PatrolEnemy", Patrol},  {"PatrolGear", Patrol},      {"Shooter", Shooter},
      {"SpikeBar", Hazard},     {"LargeGear", Hazard},
  };
  return factories;
}

LevelObjectKinds KindsFrom(const Json& root, const std::string& file) {
  const Fields top(root, file, "");
  LevelObjectKinds kinds;
  kinds.jumpForce = top.Child("platforms").Positive("jumpForce", 1000);
  // Must come before the loop: Shooter copies this maker out of `kinds` when its own entry is
  // read.
  kinds.bullet = Bullet(top.Child("bullet"), top, kinds);
  // A missing entry throws here. Keys in the file that the table does not list are passed over
  // without a message.
  for (const auto& [name, factory] : Factories()) kinds.makers[name] = factory(top.Child(name), top, kinds);
  const Fields remover = top.Child("remover");
  kinds.removerSize = remover.Size("size", 1000);
  kinds.removerY = remover.Between("startY", -kMaxPlace, kMaxPlace);
  return kinds;
}

}  // namespace FILE_LOCAL
}  // namespace

const std::vector<std::string>& LevelObjectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, factory] : FILE_LOCAL::Factories()) out.push_back(name);
    return out;
  }();
  return names;
}

LevelObjectKinds ParseLevelObjects(const std::string& text, const std::string& file) {
  return FILE_LOCAL::KindsFrom(content_json::Parse(text, file), file);
}

LevelObjectKinds LoadLevelObjects(const std::string& path) { return FILE_LOCAL::KindsFrom(content_json::ReadContentFile(path), path); }

LevelObjectKinds LoadLevelObjects() { return LoadLevelObjects(AssetPath("content/objects.json")); }

// An unknown name gives an empty Template and no error. Names that came through LevelsFrom are
// checked against the same table that fills kinds.makers, so they are found there.
Template MakeLevelObjectTemplate(const LevelObjectKinds& kinds, const std::string& name, const LevelObjectFeel& feel,
                                 bool handPlaced) {
  auto it = kinds.makers.find(name);
  if (it == kinds.makers.end()) return {};
  return it->second(feel, handPlaced);
}

// Builds markers, not platforms: each child holds a SpawnObjCtrl with the pool tag and the ranges
// to use. The tile is captured by copy because the template outlives the caller's data. Its height
// is not needed here, as TileRef has put it into the level kinds.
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

namespace {
namespace FILE_LOCAL {

LevelContentData LevelsFrom(const Json& root, const std::string& file) {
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
    const auto& names = LevelObjectNames();
    if (std::find(names.begin(), names.end(), pool.templateName) == names.end())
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
  CheckLevelBudget(data, file);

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

}  // namespace FILE_LOCAL
}  // namespace

LevelContentData ParseLevelContent(const std::string& text, const std::string& file) {
  return FILE_LOCAL::LevelsFrom(content_json::Parse(text, file), file);
}

LevelContentData LoadLevelContent(const std::string& path) { return FILE_LOCAL::LevelsFrom(content_json::ReadContentFile(path), path); }

LevelContentData LoadLevelContent() { return LoadLevelContent(AssetPath("content/levels.json")); }

void AddLevelObjects(World& world, const LevelContentData& data, const LevelObjectKinds& kinds,
                     const EffectsContentData* effects) {
  // Must be filled before the pools are built: the makers copy shakes and burst references out of
  // it when called. With null `effects` the objects are still made, without the effects from that
  // file.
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
      return Ref<ParticleSystem>(ps);
    };
    feel.wingsBurst = burst("WingsBurst", effects->wingsBurst);
    feel.immunityBurst = burst("ImmunityBurst", effects->immunityBurst);
    feel.boostBurst = burst("BoostBurst", effects->boostBurst);
  }
  GameObject& poolObject = world.CreateGameObject("Object Pool");
  auto& pool = poolObject.AddComponent<ObjectPoolerCtrl>();
  // Each pool is stored under its tag, the name that spawn points ask for, with the template found
  // by templateName.
  for (const LevelPoolData& p : data.pools)
    pool.pools.push_back({p.tag, {MakeLevelObjectTemplate(kinds, p.templateName, feel)}, true, p.size});
  // Tiles go into a list of their own, so a tile and a pool may have the same name without
  // clashing.
  for (const LevelTileData& t : data.tiles) pool.levelPools.push_back({t.name, {MakeTileTemplate(t)}, true, t.instances});

  world.CreateGameObject("Spawned Objects").SetTag("SpawnerParent");

  GameObject& swapner = world.CreateGameObject("Environment Swapner");
  auto& env = swapner.AddComponent<EnvSpwanerCtrl>();
  env.nextSpawnPosition = data.nextSpawnPosition;
  env.cameraHeight = data.cameraHeight;
  // The kinds keep their order, which matters because the first one begins a new run. Their tile
  // entries already include the heights.
  env.Levels = data.levels;

  GameObject& remover = world.CreateGameObject("Sprite Destroyer");
  remover.SetTag("SpriteDestroyer");
  remover.transform().SetPosition({0, kinds.removerY, 0});
  auto& body = remover.AddComponent<Rigidbody2D>();
  // Without gravity the body does not fall away from its start height, and the fixed rotation
  // keeps the wide box level.
  body.gravityScale = 0;
  body.fixedRotation = true;
  auto& box = remover.AddComponent<BoxCollider2D>();
  // Wider than the field, so nothing slips past at the edges.
  box.size = kinds.removerSize;
  // A trigger notices what it overlaps without pushing it or holding it up.
  box.isTrigger = true;
  // The offset comes from levels.json, while the box size and the start height come from
  // objects.json.
  remover.AddComponent<RemoveSpritesCtrl>().offsetY = data.removerOffsetY;
}

}  // namespace updraft
