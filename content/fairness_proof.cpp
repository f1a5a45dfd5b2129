#include "content/fairness_proof.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "content/asset_root.h"
#include "content/content_error.h"
#include "content/player_content.h"
#include "content/player_objects.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/rotate_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Two polygon skins of the physics: boxes this close already touch.
constexpr float kFairContactSkin = 0.02f;
// Finest side of a box of the draw space that is still split.
constexpr float kFairMinSplitX = 0.05f;
constexpr float kFairMinSplitY = 0.0625f;
// Boxes one jump may take before it counts as unproven (a violation).
constexpr long long kFairJumpBudget = 60000;
constexpr int kFairBits = 1024;
using FairCells = std::bitset<kFairBits>;

struct FairSpan {
  float lo, hi;
  float size() const { return hi - lo; }
};

struct FairRect {
  float x0, x1, y0, y1;
};

/// The shape of one pooled level object relative to its root, as built from its template.
struct FairShape {
  bool surface = false;
  bool launches = false;
  float surfaceX = 0, surfaceTop = 0, surfaceHalfWidth = 0;
  /// Solid hazard parts at rest, with what a patrol or a closing wall sweeps added.
  std::vector<FairRect> parts;
  /// Circles among the parts keep their extent under any turn.
  std::vector<bool> round;
  bool turnsAtRandom = false;
};

FairRect FairAround(Vector2 c, Vector2 h) { return {c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y}; }

FairRect FairHull(const FairRect& a, const FairRect& b) {
  return {std::min(a.x0, b.x0), std::max(a.x1, b.x1), std::min(a.y0, b.y0), std::max(a.y1, b.y1)};
}

FairShape FairShapeOf(World& world, const Template& recipe) {
  FairShape shape;
  GameObject& root = world.Instantiate(recipe);
  const Vector3 origin = root.transform().position();
  auto rel = [&](GameObject& o) {
    Vector3 p = o.transform().position() - origin;
    return Vector2{p.x, p.y};
  };
  shape.turnsAtRandom = root.GetComponent<RotateCtrl>() != nullptr;
  // A patrol's part goes anywhere between its points.
  const PatrolCtrl* patrol = root.GetComponent<PatrolCtrl>();
  float sweepLo = 0, sweepHi = 0;
  GameObject* mover = nullptr;
  if (patrol) {
    mover = patrol->movingObj.Get();
    bool first = true;
    for (const auto& point : patrol->points)
      if (GameObject* p = point.Get()) {
        float x = rel(*p).x;
        sweepLo = first ? x : std::min(sweepLo, x);
        sweepHi = first ? x : std::max(sweepHi, x);
        first = false;
      }
  }
  // Closing walls travel from where they start to either side of their target.
  const MoveToPointCtrl* walls = root.GetComponent<MoveToPointCtrl>();
  std::set<const GameObject*> wallParts;
  if (walls) {
    if (GameObject* target = walls->targetPointGameObj.Get()) {
      Vector2 t = rel(*target);
      for (const auto& ref : walls->gameObjects) {
        GameObject* w = ref.Get();
        auto* box = w ? w->GetComponent<BoxCollider2D>() : nullptr;
        auto* renderer = w ? w->GetComponent<SpriteRenderer>() : nullptr;
        if (!box || !renderer) continue;
        Vector3 scale = w->transform().lossyScale();
        Vector2 half{box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
        Vector2 start = rel(*w);
        float spriteHalf = renderer->bounds().size().x * 0.5f;
        Vector2 end{start.x > t.x ? t.x + spriteHalf + walls->offset : t.x - spriteHalf - walls->offset, t.y};
        shape.parts.push_back(FairHull(FairAround(start, half), FairAround(end, half)));
        shape.round.push_back(false);
        wallParts.insert(w);
      }
    }
  }
  // A shooter's bullets fall straight down from it, out of the picture.
  if (const ShootCtrl* shooter = root.GetComponent<ShootCtrl>(); shooter && shooter->bulletTemplate) {
    GameObject& bullet = world.Instantiate(shooter->bulletTemplate);
    float radius = 0;
    if (auto* c = bullet.GetComponent<CircleCollider2D>())
      radius = c->radius * std::fabs(bullet.transform().lossyScale().x);
    if (auto* b = bullet.GetComponent<BoxCollider2D>()) radius = std::max(b->size.x, b->size.y) * 0.5f;
    bullet.SetActive(false);
    world.Destroy(bullet);
    shape.parts.push_back({-radius, radius, -1e4f, radius});
    shape.round.push_back(false);
  }
  const bool enemyRoot = root.CompareTag("Enemy");
  std::vector<std::pair<Transform*, bool>> stack{{&root.transform(), false}};
  while (!stack.empty()) {
    auto [t, moving] = stack.back();
    stack.pop_back();
    GameObject& o = t->gameObject();
    const bool movingHere = moving || (&o == mover);
    for (Transform* child : t->children()) stack.push_back({child, movingHere});
    if (wallParts.count(&o)) continue;
    Vector2 p = rel(o);
    Vector3 scale = o.transform().lossyScale();
    Vector2 half{0, 0};
    bool circle = false;
    if (auto* box = o.GetComponent<BoxCollider2D>(); box && !box->isTrigger) {
      half = {box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
      p = p + Vector2{box->offset.x * scale.x, box->offset.y * scale.y};
    } else if (auto* c = o.GetComponent<CircleCollider2D>(); c && !c->isTrigger) {
      float r = c->radius * std::fabs(scale.x);
      half = {r, r};
      circle = true;
    } else {
      continue;
    }
    auto* jump = o.GetComponent<JumpPlatformCtrl>();
    if (jump || o.GetComponent<PlatformBreakableCtrl>()) {
      shape.surface = true;
      shape.launches = jump != nullptr;
      shape.surfaceX = p.x;
      shape.surfaceTop = p.y + half.y;
      shape.surfaceHalfWidth = half.x;
    } else if (enemyRoot || o.CompareTag("Enemy")) {
      FairRect r = FairAround(p, half);
      if (movingHere) {
        r.x0 += sweepLo - p.x;
        r.x1 += sweepHi - p.x;
      }
      shape.parts.push_back(r);
      shape.round.push_back(circle);
    }
  }
  root.SetActive(false);
  world.Destroy(root);
  return shape;
}

/// The parts of a shape as a spawn point places them: turned by its set
/// turn (bounds of the turned part), or by any turn when it turns at random.
std::vector<FairRect> FairPlacedParts(const FairShape& s, bool rotate, float degrees, bool handPlaced) {
  std::vector<FairRect> out;
  const float turn = rotate ? degrees * 3.14159265f / 180.0f : 0;
  const float c = std::cos(turn), sn = std::sin(turn);
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const FairRect& r = s.parts[i];
    Vector2 centre{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
    Vector2 half{(r.x1 - r.x0) * 0.5f, (r.y1 - r.y0) * 0.5f};
    if (s.turnsAtRandom && !handPlaced) {
      // Any turn about the root: the disc the part sweeps.
      float reach = std::hypot(centre.x, centre.y) + (s.round[i] ? half.x : std::hypot(half.x, half.y));
      out.push_back({-reach, reach, -reach, reach});
    } else if (turn != 0 && half.y < 1e3f) {
      if (s.round[i]) {
        out.push_back(FairAround({centre.x * c - centre.y * sn, centre.x * sn + centre.y * c}, half));
        continue;
      }
      // A turned bar: the bounds of short pieces along its length, not of the whole.
      const bool alongX = half.x >= half.y;
      const float length = alongX ? half.x : half.y, width = alongX ? half.y : half.x;
      const int pieces = std::clamp(static_cast<int>(std::ceil(length / std::max(width, 0.05f))), 1, 16);
      for (int k = 0; k < pieces; ++k) {
        const float offset = -length + length * (2.0f * static_cast<float>(k) + 1.0f) / static_cast<float>(pieces);
        Vector2 local = alongX ? Vector2{centre.x + offset, centre.y} : Vector2{centre.x, centre.y + offset};
        Vector2 ph = alongX ? Vector2{length / static_cast<float>(pieces), width}
                            : Vector2{width, length / static_cast<float>(pieces)};
        Vector2 at{local.x * c - local.y * sn, local.x * sn + local.y * c};
        out.push_back(FairAround(at, {ph.x * std::fabs(c) + ph.y * std::fabs(sn), ph.x * std::fabs(sn) + ph.y * std::fabs(c)}));
      }
    } else {
      out.push_back(r);
    }
  }
  return out;
}

/// One spawn point placed in a stack of tiles: where its root may be drawn.
struct FairItem {
  const FairShape* shape = nullptr;
  std::vector<FairRect> parts;
  FairSpan x{0, 0}, y{0, 0};
  std::string name;
  bool lower = true;
  bool hazard() const { return !parts.empty(); }
};

/// A box of the draw space: the part of each item's range it covers.
struct FairCell {
  FairSpan x, y;
};

/// The character and its motion, read off the character the game builds.
struct FairMotion {
  float dt = 1.0f / 60, side = 10, step = 0, launch = 10;
  float halfW = 0.4f, height = 0.9f, feetBelowCentre = 0.45f;
  float limit = 5.8f, wrapTo = 4.5f;
  float risingGravity = PlayerAltJumpCtrl::kRisingGravity, fallingGravity = PlayerAltJumpCtrl::kFallingGravity;
  float cell = 0;
  int stepCells = 10, origin = 0;
  float apex = 0, lastFall = 0;
  /// Feet height after each fixed step of a launch from 0 (index 0: the launch).
  std::vector<float> feet;

  void Trajectory() {
    step = side * dt;
    cell = step / static_cast<float>(stepCells);
    origin = kFairBits / 2;
    if (limit / cell + static_cast<float>(stepCells) + 2 >= static_cast<float>(origin))
      throw ContentError("fairness: the field is too wide for the check's grid");
    feet = {0};
    float v = launch, y = 0;
    apex = 0;
    while (feet.size() < 4000) {
      const float g = v < 0 ? fallingGravity : risingGravity;
      v += g * dt;
      y += v * dt;
      feet.push_back(y);
      apex = std::max(apex, y);
      lastFall = std::max(lastFall, -v * dt);
      if (y < -0.5f) break;
    }
  }
  int Bit(float x) const { return origin + static_cast<int>(std::floor(x / cell + 0.5f)); }
  float Centre(int bit) const { return static_cast<float>(bit - origin) * cell; }
  /// Cells that touch [lo, hi].
  FairCells Touching(float lo, float hi) const {
    FairCells m;
    int a = std::max(0, origin + static_cast<int>(std::floor(lo / cell + 0.5f)));
    int b = std::min(kFairBits - 1, origin + static_cast<int>(std::ceil(hi / cell - 0.5f)));
    for (int i = a; i <= b; ++i) m.set(static_cast<std::size_t>(i));
    return m;
  }
  /// Cells wholly inside [lo, hi].
  FairCells Inside(float lo, float hi) const {
    FairCells m;
    int a = std::max(0, origin + static_cast<int>(std::ceil(lo / cell + 0.5f)));
    int b = std::min(kFairBits - 1, origin + static_cast<int>(std::floor(hi / cell - 0.5f)));
    for (int i = a; i <= b; ++i) m.set(static_cast<std::size_t>(i));
    return m;
  }
};

/// The widest piece of [lo, hi] that none of `blocked` touches.
float FairWidestFree(float lo, float hi, std::vector<FairSpan> blocked) {
  std::sort(blocked.begin(), blocked.end(), [](const FairSpan& a, const FairSpan& b) { return a.lo < b.lo; });
  float best = 0, at = lo;
  for (const FairSpan& b : blocked) {
    if (b.hi <= at) continue;
    if (b.lo >= hi) break;
    best = std::max(best, b.lo - at);
    at = std::max(at, b.hi);
  }
  best = std::max(best, hi - at);
  return std::max(0.0f, best);
}

class FairChecker {
 public:
  FairChecker(const LevelContentData& data, const PlayerContentData& player, const LevelObjectKinds& objects)
      : data_(data), player_(player) {
    World world(WorldSettings{});
    m_.dt = world.time().fixedDeltaTime();
    m_.launch = objects.jumpForce;
    {
      GameObject& character = world.Instantiate(MakePlayerTemplate(player, {}));
      if (auto* ctrl = character.GetComponent<PlayerAltJumpCtrl>()) {
        m_.side = ctrl->movementSpeed;
        m_.risingGravity = ctrl->risingGravity;
        m_.fallingGravity = ctrl->fallingGravity;
      }
      if (auto* area = character.GetComponent<PlayerLevingGameAreaCtrl>()) {
        // The game measures the field on the rink at start; until then it is the content's width.
        if (area->cameraWidth <= 0) area->cameraWidth = player.fieldWidth;
        m_.limit = area->wrapLimit();
        m_.wrapTo = area->wrapTo();
      }
      if (auto* box = character.GetComponent<BoxCollider2D>()) {
        Vector3 scale = character.transform().lossyScale();
        m_.halfW = box->size.x * 0.5f * std::fabs(scale.x);
        m_.height = box->size.y * std::fabs(scale.y);
        m_.feetBelowCentre = m_.height * 0.5f - box->offset.y * scale.y;
      }
      character.SetActive(false);
      world.Destroy(character);
    }
    m_.Trajectory();
    for (const LevelPoolData& pool : data.pools) {
      shapes_[pool.tag] = FairShapeOf(world, MakeLevelObjectTemplate(objects, pool.templateName));
      poolSize_[pool.tag] = pool.size;
    }
    // The start column's own objects, as the spawner builds them.
    startPlatform_ = FairShapeOf(world, MakeLevelObjectTemplate(objects, "NormalPlatform"));
    startBreakable_ = FairShapeOf(world, MakeLevelObjectTemplate(objects, "BreakablePlatform"));
    startSpike_ = FairShapeOf(world, MakeLevelObjectTemplate(objects, "Spike"));
    for (const LevelTileData& t : data.tiles) tiles_[t.name] = &t;
  }

  FairnessProof Run() {
    FairnessProof report;
    report.levelKinds = static_cast<int>(data_.levels.size());
    report.frameStep = m_.step;
    narrowest_ = 1e9f;
    std::set<std::string> tilesSeen;
    std::set<std::pair<std::string, std::string>> pairs;
    const EnvSpwanerCtrl::LevelIndexTable kinds = EnvSpwanerCtrl::IndexLevels(data_.levels);
    for (const auto& level : data_.levels) {
      std::vector<std::string> lowers = Own(level);
      for (const std::string& a : lowers) {
        tilesSeen.insert(a);
        for (const std::string& b : Firsts(level)) Pair(level.name, a, b, pairs);
        for (auto next : level.nextLevel) {
          int index = kinds[static_cast<std::size_t>(next)];
          if (index < 0 || static_cast<std::size_t>(index) >= data_.levels.size()) continue;
          for (const std::string& b : Firsts(data_.levels[static_cast<std::size_t>(index)]))
            Pair(level.name, a, b, pairs);
        }
      }
    }
    if (!data_.levels.empty()) StartColumn(data_.levels.front());
    Pools(kinds);
    report.tiles = static_cast<int>(tilesSeen.size());
    report.tilePairs = static_cast<int>(pairs.size());
    report.drawBoxes = boxes_;
    report.narrowestWindow = narrowest_ < 1e8f ? narrowest_ : 0;
    report.violations = std::move(violations_);
    return report;
  }

 private:
  /// The tiles a kind shows: its own and, when it needs one, its power-up tile.
  static std::vector<std::string> Own(const EnvSpwanerCtrl::LevelsType& level) {
    std::vector<std::string> own;
    for (const auto& t : level.tiles) own.push_back(t.name);
    if (level.isPowerUpNeeded) own.push_back(level.powerUpTile.name);
    return own;
  }
  /// The tiles a kind can begin with (the power-up tile comes first when it needs one)
  /// and those that follow within it.
  static std::vector<std::string> Firsts(const EnvSpwanerCtrl::LevelsType& level) {
    std::vector<std::string> out;
    for (const auto& t : level.tiles) out.push_back(t.name);
    if (level.isPowerUpNeeded) out.push_back(level.powerUpTile.name);
    return out;
  }

  void Violation(const std::string& level, const std::string& tiles, float height, const std::string& reason) {
    if (!reported_.insert(tiles + "|" + FairnessUnits(height) + "|" + reason).second) return;
    violations_.push_back({level, tiles, height, reason});
  }

  void Place(const LevelTileData& tile, float centreY, bool lower, std::vector<FairItem>& out) {
    for (const LevelSpawnPointData& p : tile.spawnPoints) {
      auto it = shapes_.find(p.platformType);
      if (it == shapes_.end()) continue;
      FairItem item;
      item.shape = &it->second;
      item.parts = FairPlacedParts(it->second, p.rotateObj, p.rotationDegreeZ, false);
      item.x = {p.at.x + p.xMin, p.at.x + p.xMax};
      item.y = {centreY + p.at.y + p.yMin, centreY + p.at.y + p.yMax};
      item.name = p.platformType;
      item.lower = lower;
      if (item.shape->surface || item.hazard()) out.push_back(std::move(item));
    }
  }

  void Pair(const std::string& level, const std::string& a, const std::string& b,
            std::set<std::pair<std::string, std::string>>& pairs) {
    if (!pairs.insert({a, b}).second) return;
    auto ia = tiles_.find(a), ib = tiles_.find(b);
    if (ia == tiles_.end() || ib == tiles_.end()) return;
    const float ha = ia->second->height, hb = ib->second->height;
    std::vector<FairItem> items;
    Place(*ia->second, ha * 0.5f, true, items);
    Place(*ib->second, ha + hb * 0.5f, false, items);
    CheckStack(level, a + " > " + b, 0, items);
  }

  void StartColumn(const EnvSpwanerCtrl::LevelsType& first) {
    float bottom = 1e9f;
    for (const auto& p : player_.startColumn) bottom = std::min(bottom, p.at.y - 1);
    const float top = data_.nextSpawnPosition.y;
    for (const std::string& b : Firsts(first)) {
      auto ib = tiles_.find(b);
      if (ib == tiles_.end()) continue;
      std::vector<FairItem> items;
      for (const auto& p : player_.startColumn) {
        FairItem item;
        item.shape = p.breakable ? &startBreakable_ : &startPlatform_;
        item.x = {p.at.x, p.at.x};
        item.y = {p.at.y, p.at.y};
        item.name = p.breakable ? "BreakablePlatform" : "NormalPlatform";
        items.push_back(item);
      }
      for (const Vector2& s : player_.spikes) {
        FairItem item;
        item.shape = &startSpike_;
        item.parts = FairPlacedParts(startSpike_, false, 0, true);
        item.x = {s.x, s.x};
        item.y = {s.y, s.y};
        item.name = "Spike";
        items.push_back(item);
      }
      Place(*ib->second, top + ib->second->height * 0.5f, false, items);
      CheckStack(first.name, "start column > " + b, bottom, items);
    }
  }

  // ---- The checks of one stack of tiles ---------------------------------------------------

  void CheckStack(const std::string& level, const std::string& tiles, float base, const std::vector<FairItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      const FairItem& p = items[i];
      if (!p.shape->surface) continue;
      Standing(level, tiles, base, items, i);
      if (p.lower && p.shape->launches) WayUp(level, tiles, base, items, i);
    }
  }

  float Window() const { return m_.halfW - kFairContactSkin; }

  /// Where the character's centre touches the hazard rect `r` of an item in cell `c`.
  FairSpan BlockedX(const FairRect& r, const FairCell& c) const {
    return {c.x.lo + r.x0 - m_.halfW - kFairContactSkin, c.x.hi + r.x1 + m_.halfW + kFairContactSkin};
  }
  FairSpan PartY(const FairRect& r, const FairCell& c) const { return {c.y.lo + r.y0, c.y.hi + r.y1}; }
  FairSpan Top(const FairItem& p, const FairCell& c) const {
    return {c.y.lo + p.shape->surfaceTop, c.y.hi + p.shape->surfaceTop};
  }
  /// Centres from which the character lands on a platform wherever in `c` it is.
  FairSpan SureWindow(const FairItem& p, const FairCell& c) const {
    const float w = p.shape->surfaceHalfWidth + Window();
    return {c.x.hi + p.shape->surfaceX - w, c.x.lo + p.shape->surfaceX + w};
  }
  /// Centres at which it may touch the platform somewhere in `c`.
  FairSpan AnyWindow(const FairItem& p, const FairCell& c) const {
    const float w = p.shape->surfaceHalfWidth + m_.halfW + kFairContactSkin;
    return {c.x.lo + p.shape->surfaceX - w, c.x.hi + p.shape->surfaceX + w};
  }

  /// Branch and bound over the cells of `chosen` items: `judge` says whether a
  /// box holds for every draw in it; a failing box is split along its widest
  /// side. Returns the first box that fails at the finest split (empty when
  /// every box holds), or a box with `budget` set when it ran out.
  struct Outcome {
    bool failed = false, outOfBudget = false;
    std::vector<FairCell> box;
  };
  Outcome Cover(const std::vector<FairItem>& items, const std::vector<std::size_t>& chosen,
                const std::function<bool(const std::vector<FairCell>&)>& judge) {
    std::vector<std::vector<FairCell>> stack;
    std::vector<FairCell> whole;
    for (std::size_t i : chosen) whole.push_back({items[i].x, items[i].y});
    stack.push_back(whole);
    long long used = 0;
    while (!stack.empty()) {
      std::vector<FairCell> box = std::move(stack.back());
      stack.pop_back();
      ++boxes_;
      if (++used > kFairJumpBudget) return {true, true, box};
      if (judge(box)) continue;
      auto splittable = [](const FairCell& c) { return c.x.size() > kFairMinSplitX || c.y.size() > kFairMinSplitY; };
      // Split what the failure hangs on: a hazard without which the box would
      // hold, else the subject while it is wide, else the widest side.
      int bestIndex = -1;
      float widest = 0;
      if (box[0].x.size() <= 1.0f)
        for (std::size_t k = 1; k < box.size(); ++k) {
          if (!splittable(box[k])) continue;
          const float size = std::max(box[k].x.size(), box[k].y.size());
          if (size <= widest) continue;
          skip_ = static_cast<int>(k);
          const bool holds = judge(box);
          skip_ = -1;
          ++boxes_;
          if (holds) {
            widest = size;
            bestIndex = static_cast<int>(k);
          }
        }
      if (bestIndex < 0 && box[0].x.size() > 1.0f) bestIndex = 0;
      if (bestIndex < 0)
        for (std::size_t k = 0; k < box.size(); ++k) {
          const float size = std::max(box[k].x.size() > kFairMinSplitX ? box[k].x.size() : 0.0f,
                                      box[k].y.size() > kFairMinSplitY ? box[k].y.size() : 0.0f);
          if (size > widest) {
            widest = size;
            bestIndex = static_cast<int>(k);
          }
        }
      bool alongX = true;
      if (bestIndex >= 0) {
        const FairCell& c = box[static_cast<std::size_t>(bestIndex)];
        const float x = c.x.size() > kFairMinSplitX ? c.x.size() : 0.0f;
        const float y = c.y.size() > kFairMinSplitY ? c.y.size() : 0.0f;
        alongX = x >= y;
        if (x == 0 && y == 0) bestIndex = -1;
      }
      if (bestIndex < 0) return {true, false, box};
      std::vector<FairCell> other = box;
      FairSpan& a = alongX ? box[static_cast<std::size_t>(bestIndex)].x : box[static_cast<std::size_t>(bestIndex)].y;
      FairSpan& b = alongX ? other[static_cast<std::size_t>(bestIndex)].x : other[static_cast<std::size_t>(bestIndex)].y;
      const float mid = (a.lo + a.hi) * 0.5f;
      a.hi = mid;
      b.lo = mid;
      stack.push_back(std::move(other));
      stack.push_back(std::move(box));
    }
    return {};
  }

  std::string Names(const std::vector<FairItem>& items, const std::vector<std::size_t>& chosen) const {
    std::map<std::string, int> count;
    for (std::size_t i : chosen)
      if (items[i].hazard()) ++count[items[i].name];
    std::string out;
    for (const auto& [name, n] : count) {
      if (!out.empty()) out += ", ";
      out += n > 1 ? std::to_string(n) + " x " + name : name;
    }
    return out.empty() ? std::string("nothing in reach") : out;
  }

  /// Check 1: the standing room of platform `index` in every draw.
  void Standing(const std::string& level, const std::string& tiles, float base, const std::vector<FairItem>& items,
                std::size_t index) {
    const FairItem& p = items[index];
    const float band0 = p.y.lo + p.shape->surfaceTop;
    const float band1 = p.y.hi + p.shape->surfaceTop + m_.height + m_.lastFall;
    std::vector<std::size_t> chosen{index};
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!items[i].hazard()) continue;
      for (const FairRect& r : items[i].parts)
        if (items[i].y.lo + r.y0 < band1 && items[i].y.hi + r.y1 > band0) {
          chosen.push_back(i);
          break;
        }
    }
    float narrowest = 1e9f;
    auto judge = [&](const std::vector<FairCell>& box) {
      const FairCell& c = box[0];
      FairSpan window = SureWindow(p, c);
      if (window.size() <= 0) return false;
      FairSpan top = Top(p, c);
      std::vector<FairSpan> blocked;
      for (std::size_t k = 1; k < box.size(); ++k)
        for (const FairRect& r : items[chosen[k]].parts) {
          if (static_cast<int>(k) == skip_) continue;
          FairSpan y = PartY(r, box[k]);
          if (y.lo < top.hi + m_.height + m_.lastFall && y.hi > top.lo) blocked.push_back(BlockedX(r, box[k]));
        }
      float widest = FairWidestFree(window.lo, window.hi, blocked);
      if (widest + 1e-4f < 2 * m_.step) return false;
      narrowest = std::min(narrowest, widest);
      return true;
    };
    Outcome o = Cover(items, chosen, judge);
    if (!o.failed) {
      narrowest_ = std::min(narrowest_, narrowest);
      return;
    }
    const FairCell& c = o.box[0];
    Violation(level, tiles, c.y.lo + p.shape->surfaceTop - base,
              p.name + " drawn at x " + FairnessUnits(c.x.lo) + ": no landing window of two frame steps (" +
                  FairnessUnits(2 * m_.step) + ") beside " + Names(items, chosen) +
                  (o.outOfBudget ? " (not proven within the budget)" : ""));
  }

  /// Check 2: from the standing window of launching platform `index`, a flight to a higher one.
  /// The source is covered by branch and bound; within each of its boxes the
  /// flight is stepped over every draw of the hazards at once: a hazard's range
  /// is cut into cells, the flight branches over the cell of each hazard while
  /// the character may meet it, and once it is past, the branches that differ
  /// only in that cell are joined by what all of them reach (sound, as every
  /// real draw lies in some cell). A launching platform surely higher up is a
  /// way up when the flight lands on it for every cell of its range; being
  /// caught by one on the way is such a landing too, so they never shorten a
  /// flight, while the others (lower, or not launching) end it.
  void WayUp(const std::string& level, const std::string& tiles, float base, const std::vector<FairItem>& items,
             std::size_t index) {
    const FairItem& s = items[index];
    const float from = s.y.lo + s.shape->surfaceTop;
    const float fromHigh = s.y.hi + s.shape->surfaceTop;
    const float reachTop = fromHigh + m_.apex + m_.height + m_.lastFall;
    FlightItems f;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i == index) continue;
      const FairItem& it = items[i];
      if (it.shape->surface) {
        float t0 = it.y.lo + it.shape->surfaceTop, t1 = it.y.hi + it.shape->surfaceTop;
        if (it.shape->launches && t0 > fromHigh + 0.01f) {
          if (t1 - from < m_.apex) f.targets.push_back(i);
        } else if (t1 > from - 0.5f && t0 < reachTop) {
          f.catchers.push_back(i);
        }
      }
      bool near = false;
      for (const FairRect& r : it.parts) near = near || (it.y.lo + r.y0 < reachTop && it.y.hi + r.y1 > from - 0.5f);
      if (near) f.hazards.push_back(i);
    }
    // Coarse cells first; a box they cannot prove gets finer ones before its source is split.
    auto judge = [&](const std::vector<FairCell>& box) {
      for (float cellX : {1.0f, 0.5f, 0.25f})
        if (Flight(items, index, f, box[0], cellX)) return true;
      return false;
    };
    Outcome o = Cover(items, {index}, judge);
    if (!o.failed) return;
    const FairCell& c = o.box[0];
    Violation(level, tiles, c.y.lo + s.shape->surfaceTop - base,
              "no way up from " + s.name + " drawn at x " + FairnessUnits(c.x.lo) + ": the flight meets " +
                  Names(items, f.hazards) + (f.targets.empty() ? " and no launching platform is in reach" : "") +
                  (o.outOfBudget ? " (not proven within the budget)" : ""));
  }

  struct FlightItems {
    std::vector<std::size_t> targets, catchers, hazards;
  };

  /// Cuts a range into equal cells no wider than `most`.
  static std::vector<FairSpan> Cells(FairSpan r, float most) {
    const int n = std::max(1, static_cast<int>(std::ceil(r.size() / most - 1e-4f)));
    std::vector<FairSpan> out;
    for (int i = 0; i < n; ++i)
      out.push_back({r.lo + r.size() * static_cast<float>(i) / static_cast<float>(n),
                     r.lo + r.size() * static_cast<float>(i + 1) / static_cast<float>(n)});
    return out;
  }

  using FairDone = std::bitset<1024>;

  /// The flight under one choice of cell for each hazard being met (-1: none).
  struct Branch {
    std::vector<int> pick;
    FairCells at;
    FairDone done;
  };

  /// Joins the branches that differ only in hazard `h`'s cell: what all of them reach and land on.
  static void Join(std::vector<Branch>& branches, std::size_t h) {
    std::map<std::vector<int>, std::size_t> joined;
    std::vector<Branch> out;
    for (Branch& b : branches) {
      b.pick[h] = -1;
      auto [it, fresh] = joined.insert({b.pick, out.size()});
      if (fresh) {
        out.push_back(std::move(b));
      } else {
        out[it->second].at &= b.at;
        out[it->second].done &= b.done;
      }
    }
    branches = std::move(out);
  }

  /// One box of the source: whatever the draw of everything else, does some
  /// flight from its standing window land on a way up?
  bool Flight(const std::vector<FairItem>& items, std::size_t source, const FlightItems& f, const FairCell& sc,
              float cellX) {
    const FairItem& s = items[source];
    const FairSpan top = Top(s, sc);
    const std::size_t frames = m_.feet.size();
    auto sweepLo = [&](std::size_t k) { return k == 0 ? m_.feet[0] : std::min(m_.feet[k - 1], m_.feet[k]); };
    auto sweepHi = [&](std::size_t k) {
      return (k == 0 ? m_.feet[0] : std::max(m_.feet[k - 1], m_.feet[k])) + m_.height;
    };
    // Hazard cells: where each blocks and in which frames.
    struct HazardCell {
      FairCells mask;
      std::vector<bool> active;
    };
    struct Hazard {
      std::vector<HazardCell> cells;
      std::size_t first = 0, last = 0, join = 0;
      bool met = false, joined = false;
    };
    std::vector<Hazard> hazards;
    for (std::size_t h : f.hazards) {
      const FairItem& it = items[h];
      Hazard hz;
      std::vector<bool> activeAny(frames, false);
      for (FairSpan cx : Cells(it.x, cellX))
        for (FairSpan cy : Cells(it.y, std::max(cellX, 0.25f))) {
          HazardCell cell;
          cell.active.assign(frames, false);
          FairCell c{cx, cy};
          for (const FairRect& r : it.parts) {
            FairSpan y = PartY(r, c), x = BlockedX(r, c);
            FairSpan rel{y.lo - top.hi, y.hi - top.lo};
            FairCells m = m_.Touching(x.lo, x.hi);
            bool used = false;
            for (std::size_t k = 0; k < frames; ++k)
              if (rel.lo < sweepHi(k) && rel.hi > sweepLo(k)) {
                cell.active[k] = true;
                activeAny[k] = true;
                used = true;
              }
            if (used) cell.mask |= m;
          }
          hz.cells.push_back(std::move(cell));
        }
      // Each stretch of frames in which the hazard may be met counts as a hazard
      // of its own: letting its draw differ between stretches only adds draws.
      for (std::size_t k = 0; k < frames; ++k) {
        if (!activeAny[k] || (k > 0 && activeAny[k - 1])) continue;
        std::size_t end = k;
        while (end + 1 < frames && activeAny[end + 1]) ++end;
        Hazard part = hz;
        part.first = k;
        part.last = end;
        // Joined once the character could have gone round its widest cell since:
        // the branches' places have grown back by then.
        std::size_t widest = 0;
        for (const HazardCell& c : hz.cells) widest = std::max(widest, c.mask.count());
        part.join = std::min(frames - 1, end + widest / (2 * static_cast<std::size_t>(m_.stepCells)) + 2);
        part.met = true;
        for (HazardCell& c : part.cells)
          for (std::size_t j = 0; j < frames; ++j) c.active[j] = c.active[j] && j >= k && j <= end;
        hazards.push_back(std::move(part));
      }
    }
    // Way-up cells: the frame the feet pass the cell's highest top, the frames
    // held still until its lowest, and where it lands surely.
    struct TargetCell {
      std::size_t cross = 0, held = 0;
      FairCells sure;
      std::size_t bit = 0;
      std::size_t target = 0;
    };
    std::vector<TargetCell> targetCells;
    std::vector<std::pair<std::size_t, std::size_t>> targetBits;  // first bit, count per target
    std::size_t bits = 0;
    for (std::size_t ti = 0; ti < f.targets.size(); ++ti) {
      const FairItem& t = items[f.targets[ti]];
      const std::size_t firstBit = bits;
      bool possible = true;
      std::vector<TargetCell> mine;
      for (FairSpan cx : Cells(t.x, std::min(0.5f, cellX)))
        for (FairSpan cy : Cells(t.y, 0.125f)) {
          FairCell c{cx, cy};
          FairSpan tt = Top(t, c);
          FairSpan rel{tt.lo - top.hi, tt.hi - top.lo};
          FairSpan sure = SureWindow(t, c);
          TargetCell tc;
          tc.target = ti;
          bool found = false;
          for (std::size_t k = 1; k < frames && rel.hi < m_.apex; ++k)
            if (m_.feet[k] < m_.feet[k - 1] && m_.feet[k] <= rel.hi && m_.feet[k - 1] > rel.hi) {
              tc.cross = k;
              tc.held = k;
              while (tc.held + 1 < frames && m_.feet[tc.held] > rel.lo) ++tc.held;
              found = true;
              break;
            }
          if (!found || sure.size() <= 0) possible = false;
          tc.sure = sure.size() > 0 ? m_.Inside(sure.lo, sure.hi) : FairCells{};
          mine.push_back(tc);
        }
      if (!possible || bits + mine.size() > FairDone().size()) continue;
      for (TargetCell& tc : mine) {
        tc.bit = bits++;
        targetCells.push_back(tc);
      }
      targetBits.push_back({firstBit, mine.size()});
    }
    if (targetBits.empty()) return false;
    auto succeeded = [&](const FairDone& done) {
      for (const auto& [first, count] : targetBits) {
        bool all = true;
        for (std::size_t b = first; b < first + count && all; ++b) all = done.test(b);
        if (all) return true;
      }
      return false;
    };
    // Platforms that end a fall, over their whole range.
    struct Catch {
      FairSpan top;
      FairCells any;
    };
    std::vector<Catch> catches{{{-(top.size()), top.size()}, {}}};
    {
      FairSpan any = AnyWindow(s, sc);
      catches[0].any = m_.Touching(any.lo, any.hi);
    }
    for (std::size_t i : f.catchers) {
      const FairItem& p = items[i];
      FairCell whole{p.x, p.y};
      FairSpan t = Top(p, whole), any = AnyWindow(p, whole);
      catches.push_back({{t.lo - top.hi, t.hi - top.lo}, m_.Touching(any.lo, any.hi)});
    }
    FairSpan window = SureWindow(s, sc);
    if (window.size() <= 0) return false;
    std::vector<Branch> branches{{std::vector<int>(hazards.size(), -1), m_.Inside(window.lo, window.hi), {}}};
    const int right = m_.Bit(m_.limit), left = m_.Bit(-m_.limit);
    const std::size_t rightTo = static_cast<std::size_t>(m_.Bit(-m_.wrapTo));
    const std::size_t leftTo = static_cast<std::size_t>(m_.Bit(m_.wrapTo));
    FairCells field, beyondRight, beyondLeft;
    for (int i = left + 1; i < right; ++i) field.set(static_cast<std::size_t>(i));
    for (int i = right + 1; i <= right + m_.stepCells; ++i) beyondRight.set(static_cast<std::size_t>(i));
    for (int i = left - m_.stepCells; i < left; ++i) beyondLeft.set(static_cast<std::size_t>(i));
    const std::size_t n = static_cast<std::size_t>(m_.stepCells);
    constexpr std::size_t kMostBranches = 8192;
    for (std::size_t k = 0; k < frames; ++k) {
      // Hazards the character may meet from now on: one branch per cell.
      for (std::size_t h = 0; h < hazards.size(); ++h) {
        if (hazards[h].first != k) continue;
        // Too many branches: join the hazards already passed now (sound, only weaker).
        for (std::size_t p = 0; p < hazards.size() && branches.size() * hazards[h].cells.size() > kMostBranches; ++p)
          if (hazards[p].last < k && !hazards[p].joined) {
            hazards[p].joined = true;
            Join(branches, p);
          }
        std::vector<Branch> grown;
        grown.reserve(branches.size() * hazards[h].cells.size());
        for (const Branch& b : branches)
          for (std::size_t c = 0; c < hazards[h].cells.size(); ++c) {
            grown.push_back(b);
            grown.back().pick[h] = static_cast<int>(c);
          }
        branches = std::move(grown);
        if (branches.size() > kMostBranches) return false;
      }
      const float y0 = k == 0 ? 0 : m_.feet[k - 1], y1 = m_.feet[k];
      for (Branch& b : branches) {
        FairCells block;
        for (std::size_t h = 0; h < hazards.size(); ++h)
          if (b.pick[h] >= 0) {
            const HazardCell& c = hazards[h].cells[static_cast<std::size_t>(b.pick[h])];
            if (c.active[k]) block |= c.mask;
          }
        FairCells next = k == 0 ? b.at & ~block : (b.at | (b.at << n) | (b.at >> n)) & ~block;
        if (k > 0) {
          // Surely past a limit: moved across; the cell holding the limit itself is dropped.
          const bool wrapsRight = (next & beyondRight).any(), wrapsLeft = (next & beyondLeft).any();
          next &= field;
          if (wrapsRight) next.set(rightTo);
          if (wrapsLeft) next.set(leftTo);
        }
        if (y1 < y0) {
          for (const TargetCell& tc : targetCells) {
            if (tc.cross != k || b.done.test(tc.bit)) continue;
            FairCells held = next & tc.sure;
            for (std::size_t g = k + 1; g <= tc.held && held.any(); ++g) {
              // What blocks while it settles: this branch's cells, and any cell of a hazard not met yet.
              FairCells later;
              for (std::size_t h = 0; h < hazards.size(); ++h) {
                if (b.pick[h] >= 0) {
                  const HazardCell& c = hazards[h].cells[static_cast<std::size_t>(b.pick[h])];
                  if (c.active[g]) later |= c.mask;
                } else if (hazards[h].first > k && g >= hazards[h].first && g <= hazards[h].last) {
                  for (const HazardCell& c : hazards[h].cells)
                    if (c.active[g]) later |= c.mask;
                }
              }
              held &= ~later;
            }
            if (held.any()) b.done.set(tc.bit);
          }
          for (const Catch& c : catches)
            if (y1 <= c.top.hi && y0 >= c.top.lo) next &= ~c.any;
        }
        b.at = next;
      }
      // Hazards passed for good: join the branches that differ only in their cell.
      // Joining while another hazard is met would keep its shadow from every
      // cell; wait a while for a frame free of them (the branch cap joins earlier).
      bool quiet = true;
      for (const Hazard& hz : hazards) quiet = quiet && !(hz.first <= k && k <= hz.last);
      for (std::size_t h = 0; h < hazards.size(); ++h)
        if (hazards[h].join <= k && hazards[h].last < k && (quiet || k >= hazards[h].join + 12 || k + 1 == frames) && !hazards[h].joined) {
          hazards[h].joined = true;
          Join(branches, h);
        }
      bool all = true;
      for (const Branch& b : branches) all = all && succeeded(b.done);
      if (all) return true;
      if (y1 < 0 && y1 < y0) break;
    }
    return false;
  }

  // ---- Pools ------------------------------------------------------------------------------

  /// No queue pool is asked for a copy while all of its copies can still be
  /// alive: when a tile is built (its bottom at the view's top), everything
  /// above the remover (the view's height plus the remover's distance below)
  /// is still in play, and the new tile adds its own.
  void Pools(const EnvSpwanerCtrl::LevelIndexTable& kinds) {
    float lowest = 1e9f;
    for (const LevelTileData& t : data_.tiles) lowest = std::min(lowest, t.height);
    if (lowest <= 0 || data_.levels.empty()) return;
    const float below = 2 * data_.cameraHeight - data_.removerOffsetY;
    const int depth = static_cast<int>(std::ceil(below / lowest)) + 1;
    std::map<std::string, int> worst;
    std::map<std::string, std::string> worstAt;
    std::vector<const LevelTileData*> run;
    std::vector<std::string> names;
    auto count = [&]() {
      std::map<std::string, int> alive;
      float bottom = 0;  // of the newest tile; the ones before lie below it
      for (std::size_t i = run.size(); i-- > 0;) {
        const LevelTileData& t = *run[i];
        if (i + 1 < run.size()) bottom -= t.height;
        for (const auto& p : t.spawnPoints)
          if (i + 1 == run.size() || bottom + t.height * 0.5f + p.at.y + p.yMax >= -below) ++alive[p.platformType];
      }
      for (const auto& [tag, n] : alive)
        if (n > worst[tag]) {
          worst[tag] = n;
          std::string path;
          for (const std::string& name : names) path += (path.empty() ? "" : " > ") + name;
          worstAt[tag] = path;
        }
    };
    std::function<void(int)> walk = [&](int kind) {
      if (run.size() == static_cast<std::size_t>(depth)) {
        count();
        return;
      }
      const auto& level = data_.levels[static_cast<std::size_t>(kind)];
      std::vector<std::pair<std::string, int>> nexts;
      for (const std::string& t : Own(level)) nexts.push_back({t, kind});
      for (auto n : level.nextLevel) {
        int index = kinds[static_cast<std::size_t>(n)];
        if (index < 0 || static_cast<std::size_t>(index) >= data_.levels.size()) continue;
        for (const std::string& t : Firsts(data_.levels[static_cast<std::size_t>(index)])) nexts.push_back({t, index});
      }
      std::set<std::pair<std::string, int>> once(nexts.begin(), nexts.end());
      for (const auto& [t, k] : once) {
        auto it = tiles_.find(t);
        if (it == tiles_.end()) continue;
        run.push_back(it->second);
        names.push_back(t);
        walk(k);
        run.pop_back();
        names.pop_back();
      }
    };
    for (std::size_t k = 0; k < data_.levels.size(); ++k)
      for (const std::string& t : Own(data_.levels[k])) {
        auto it = tiles_.find(t);
        if (it == tiles_.end()) continue;
        run = {it->second};
        names = {t};
        walk(static_cast<int>(k));
      }
    for (const auto& [tag, n] : worst) {
      auto it = poolSize_.find(tag);
      const int size = it == poolSize_.end() ? 0 : it->second;
      if (n > size)
        Violation("pools", worstAt[tag], 0,
                  "pool " + tag + " holds " + std::to_string(size) + " but " + std::to_string(n) +
                      " can be in play at once");
    }
  }

  const LevelContentData& data_;
  const PlayerContentData& player_;
  FairMotion m_;
  std::map<std::string, FairShape> shapes_;
  std::map<std::string, int> poolSize_;
  FairShape startPlatform_, startBreakable_, startSpike_;
  std::map<std::string, const LevelTileData*> tiles_;
  std::set<std::string> reported_;
  std::vector<FairnessViolation> violations_;
  long long boxes_ = 0;
  float narrowest_ = 1e9f;
  // The item of the box a judge leaves out, while Cover looks for what a failure hangs on.
  int skip_ = -1;
};

}  // namespace FILE_LOCAL
}  // namespace

FairnessProof ProveLevelFairness(const LevelContentData& data, const PlayerContentData& player,
                                 const LevelObjectKinds& objects) {
  return FILE_LOCAL::FairChecker(data, player, objects).Run();
}

int RunContentProof(const std::string& levelsPath, std::string& out) {
  out.clear();
  FairnessProof report;
  const auto started = std::chrono::steady_clock::now();
  try {
    LevelContentData data = levelsPath.empty() ? LoadLevelContent() : LoadLevelContent(levelsPath);
    report = ProveLevelFairness(data, LoadPlayerContent(), LoadLevelObjects());
  } catch (const ContentError& e) {
    out = std::string("content: ") + e.what() + "\n";
    return 2;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!report.violations.empty()) {
    out = DescribeViolations(report.violations);
    return 2;
  }
  char figures[256];
  std::snprintf(figures, sizeof figures,
                "content proven fair: %d level kinds, %d tiles, %d tile pairs, %lld boxes of draws covered, "
                "narrowest landing window %.3f (%.1f frame steps), checked in %.1f s\n",
                report.levelKinds, report.tiles, report.tilePairs, report.drawBoxes, report.narrowestWindow,
                report.frameStep > 0 ? report.narrowestWindow / report.frameStep : 0.0f, seconds);
  out = figures;
  return 0;
}

}  // namespace updraft
