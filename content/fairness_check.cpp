#include "content/fairness_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "content/asset_root.h"
#include "content/content_error.h"
#include "content/player_content.h"
#include "content/player_objects.h"
#include "engine/core/world.h"
#include "engine/math/portable_math.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/rotate_ctrl.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kCharHalfWidth = 0.4f;
constexpr float kCharHeight = 0.9f;
constexpr float kMaxGap = 4;
// A hazard covering at least this much of the field's width is a band to pass.
constexpr float kBandWidth = 5;

/// The shape of one pooled level object, relative to its root.
struct ObjectShape {
  bool surface = false;
  bool launches = false;
  float launchSpeed = 0;
  float surfaceX = 0, surfaceTop = 0, surfaceHalfWidth = 0;
  /// Solid hazard parts: centre and half extents (a circle: its radius twice).
  struct Part {
    Vector2 at, half;
    bool circle;
  };
  std::vector<Part> parts;
  bool turnsAtRandom = false;
  bool moves = false;
  bool walls = false;
  float wallY = 0, wallHalfHeight = 0, wallGapHalf = 0;
};

ObjectShape ShapeOf(World& world, const Template& recipe, float jumpForce) {
  ObjectShape shape;
  GameObject& root = world.Instantiate(recipe);
  const Vector3 origin = root.transform().position();
  if (root.GetComponent<RotateCtrl>()) shape.turnsAtRandom = true;
  if (root.GetComponent<PatrolCtrl>()) shape.moves = true;
  if (auto* walls = root.GetComponent<MoveToPointCtrl>()) {
    shape.walls = true;
    shape.moves = true;
    if (GameObject* target = walls->targetPointGameObj.Get()) shape.wallY = target->transform().position().y - origin.y;
    shape.wallGapHalf = walls->offset;
    for (const auto& wall : walls->gameObjects)
      if (GameObject* w = wall.Get())
        if (auto* box = w->GetComponent<BoxCollider2D>())
          shape.wallHalfHeight = std::max(shape.wallHalfHeight, box->size.y * 0.5f * std::fabs(w->transform().lossyScale().y));
  }
  const bool enemyRoot = root.CompareTag("Enemy");
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (Transform* child : t->children()) stack.push_back(child);
    GameObject& o = t->gameObject();
    Vector3 p = o.transform().position() - origin;
    Vector3 scale = o.transform().lossyScale();
    Vector2 half{0, 0};
    bool round = false;
    if (auto* box = o.GetComponent<BoxCollider2D>(); box && !box->isTrigger) {
      half = {box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
    } else if (auto* circle = o.GetComponent<CircleCollider2D>(); circle && !circle->isTrigger) {
      half = {circle->radius * std::fabs(scale.x), circle->radius * std::fabs(scale.x)};
      round = true;
    } else {
      continue;
    }
    auto* jump = o.GetComponent<JumpPlatformCtrl>();
    if (jump || o.GetComponent<PlatformBreakableCtrl>()) {
      shape.surface = true;
      shape.launches = jump != nullptr;
      shape.launchSpeed = jump ? jumpForce : 0;
      shape.surfaceX = p.x;
      shape.surfaceTop = p.y + half.y;
      shape.surfaceHalfWidth = half.x;
    } else if (enemyRoot || o.CompareTag("Enemy")) {
      shape.parts.push_back({{p.x, p.y}, half, round});
    }
  }
  root.SetActive(false);
  world.Destroy(root);
  return shape;
}

struct Interval {
  float lo, hi;
};

/// A landing surface placed in a stack of tiles: its centre's x range and its top's range.
struct Surface {
  float x0, x1, t0, t1, halfWidth, launchSpeed;
  bool launches;
  bool usable = true;
  bool lower;  // in the lower tile of the pair
};

/// A hazard placed in the stack: where it may be and where it always is.
struct Cover {
  Interval px, py;  // union of its places over every draw
  Interval ax, ay;  // covered in every draw (lo > hi: nothing)
  std::string name;
  bool fixed() const { return ax.lo <= ax.hi && ay.lo <= ay.hi; }
};

/// Something across the field the character must pass through a gap of.
struct Band {
  float y0, y1;
  bool walls;
  float ta = 0, tb = 0, gapHalf = 0;  // walls: the gap's centre range and half width
  Interval covered{0, 0};             // a beam: the part of the field it always covers
  std::string name;
  bool lower;
};

struct Placed {
  std::vector<Surface> surfaces;
  std::vector<Cover> covers;
  std::vector<Band> bands;
};

/// How high a launch at `speed` rises against `riseGravity` (a magnitude).
float Rise(float speed, float riseGravity) { return speed * speed / (2 * riseGravity); }

void Place(const LevelTileData& tile, float centreY, bool lower, const std::map<std::string, ObjectShape>& shapes,
           const std::map<std::string, std::string>& templateOf, Placed& out) {
  for (const LevelSpawnPointData& p : tile.spawnPoints) {
    auto it = shapes.find(p.platformType);
    if (it == shapes.end()) continue;
    const ObjectShape& s = it->second;
    const float x0 = p.at.x + p.xMin, x1 = p.at.x + p.xMax;
    const float y0 = centreY + p.at.y + p.yMin, y1 = centreY + p.at.y + p.yMax;
    const std::string& name = templateOf.at(p.platformType);
    if (s.surface) {
      out.surfaces.push_back({x0 + s.surfaceX, x1 + s.surfaceX, y0 + s.surfaceTop, y1 + s.surfaceTop, s.surfaceHalfWidth,
                              s.launchSpeed, s.launches, true, lower});
      continue;
    }
    if (s.walls) {
      out.bands.push_back({y0 + s.wallY - s.wallHalfHeight, y1 + s.wallY + s.wallHalfHeight, true, x0, x1, s.wallGapHalf,
                           {0, 0}, name, lower});
      continue;
    }
    if (s.moves) continue;  // patrols: no fixed place
    const float turn = p.rotateObj ? p.rotationDegreeZ * 3.14159265f / 180.0f : 0;
    for (const auto& [at, half, round] : s.parts) {
      Vector2 h = half;
      Vector2 inner = half;
      if (round) {
        // A turn changes nothing; inside, the square the circle holds is covered.
        inner = half * 0.7071f;
      } else if (s.turnsAtRandom) {
        float r = mathf::Hypot(half.x, half.y);
        h = {r, r};
        float m = std::min(half.x, half.y);
        inner = {m, m};
      } else if (turn != 0) {
        float c = std::fabs(mathf::Cos(turn)), sn = std::fabs(mathf::Sin(turn));
        h = {half.x * c + half.y * sn, half.x * sn + half.y * c};
        float m = std::min(half.x, half.y);
        inner = {m, m};
      }
      Cover cover;
      cover.px = {x0 + at.x - h.x, x1 + at.x + h.x};
      cover.py = {y0 + at.y - h.y, y1 + at.y + h.y};
      cover.ax = {x1 + at.x - inner.x, x0 + at.x + inner.x};
      cover.ay = {y1 + at.y - inner.y, y0 + at.y + inner.y};
      cover.name = name;
      out.covers.push_back(cover);
      if (cover.fixed() && cover.ax.hi - cover.ax.lo >= kBandWidth)
        out.bands.push_back({cover.ay.lo, cover.ay.hi, false, 0, 0, 0, cover.ax, name, lower});
    }
  }
}

/// Whether some draw covers the whole of a landing surface: every place the
/// character could stand on it touches the hazard.
bool MayCoverWhole(const Surface& s, const Cover& c) {
  // A hazard spread at random over the field may land anywhere; only a fixed one blocks for sure.
  if (!c.fixed()) return false;
  if (!(s.t0 < c.py.hi && s.t1 + kCharHeight > c.py.lo)) return false;
  return std::max(s.x0, c.px.lo + s.halfWidth) <= std::min(s.x1, c.px.hi - s.halfWidth);
}

bool MayCoverWhole(const Surface& s, const Band& b) {
  if (!(s.t0 < b.y1 && s.t1 + kCharHeight > b.y0)) return false;
  if (b.walls) return std::max(std::fabs(s.x0 - b.tb), std::fabs(s.x1 - b.ta)) >= s.halfWidth + b.gapHalf;
  return false;  // a beam is a Cover too
}

bool AlwaysCovers(const Surface& s, const Cover& c) {
  if (!c.fixed()) return false;
  if (!(s.t1 < c.ay.hi && s.t0 + kCharHeight > c.ay.lo)) return false;
  return s.x0 - s.halfWidth >= c.ax.lo && s.x1 + s.halfWidth <= c.ax.hi;
}

/// How far, in the worst draw, the character standing on `s` is from the band's gap.
float WorstDistanceToGap(const Surface& s, const Band& b, float centreLimit) {
  const float reach = s.halfWidth + kCharHalfWidth;  // where on the surface it may stand
  if (b.walls) return std::max(0.0f, std::max(std::fabs(s.x0 - b.tb), std::fabs(s.x1 - b.ta)) - s.halfWidth - b.gapHalf);
  const Interval gaps[2] = {{-centreLimit, b.covered.lo - kCharHalfWidth}, {b.covered.hi + kCharHalfWidth, centreLimit}};
  float worst = 0;
  for (int i = 0; i <= 40; ++i) {
    float x = s.x0 + (s.x1 - s.x0) * static_cast<float>(i) / 40.0f;
    float lo = x - reach, hi = x + reach, best = 1e9f;
    for (const Interval& g : gaps) {
      if (g.lo > g.hi) continue;
      best = std::min(best, std::max({0.0f, g.lo - hi, lo - g.hi}));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

class Checker {
 public:
  Checker(const LevelContentData& data, const PlayerContentData& player, const LevelObjectKinds& objects)
      : data_(data) {
    const float jumpForce = objects.jumpForce;
    World world(WorldSettings{});
    // The side speed and the side-edge wrap as the character's own controllers have them.
    {
      GameObject& character = world.Instantiate(MakePlayerTemplate(player, {}));
      if (auto* ctrl = character.GetComponent<PlayerAltJumpCtrl>()) {
        sideSpeed_ = ctrl->movementSpeed;
        riseGravity_ = -ctrl->risingGravity;
      }
      if (auto* area = character.GetComponent<PlayerLevingGameAreaCtrl>()) centreLimit_ = area->wrapLimit();
      character.SetActive(false);
      world.Destroy(character);
    }
    for (const LevelPoolData& pool : data.pools) {
      shapes_[pool.tag] = ShapeOf(world, MakeLevelObjectTemplate(objects, pool.templateName), jumpForce);
      templateOf_[pool.tag] = pool.templateName;
    }
    for (const LevelTileData& t : data.tiles) tiles_[t.name] = &t;
  }

  FairnessReport Run() {
    FairnessReport report;
    report.levelKinds = static_cast<int>(data_.levels.size());
    std::set<std::string> tilesSeen;
    std::set<std::pair<std::string, std::string>> pairs;
    const EnvSpwanerCtrl::LevelIndexTable kinds = EnvSpwanerCtrl::IndexLevels(data_.levels);
    for (const auto& level : data_.levels) {
      std::vector<std::string> own;
      for (const auto& t : level.tiles) own.push_back(t.name);
      std::vector<std::string> lowers = own;
      if (level.isPowerUpNeeded) lowers.push_back(level.powerUpTile.name);
      for (const std::string& a : lowers) {
        tilesSeen.insert(a);
        if (!checkedTiles_.count(a)) CheckTile(level.name, a);
        for (const std::string& b : own) Pair(level.name, a, b, pairs);
        for (auto next : level.nextLevel) {
          int index = kinds[static_cast<std::size_t>(next)];
          if (index < 0 || static_cast<std::size_t>(index) >= data_.levels.size()) continue;
          const auto& follower = data_.levels[static_cast<std::size_t>(index)];
          if (follower.isPowerUpNeeded) Pair(level.name, a, follower.powerUpTile.name, pairs);
          else
            for (const auto& t : follower.tiles) Pair(level.name, a, t.name, pairs);
        }
      }
    }
    report.tiles = static_cast<int>(tilesSeen.size());
    report.tilePairs = static_cast<int>(pairs.size());
    report.violations = std::move(violations_);
    return report;
  }

 private:
  void Violation(const std::string& level, const std::string& tiles, float height, const std::string& reason) {
    if (!reported_.insert(tiles + "|" + FairnessUnits(height) + "|" + reason).second) return;
    violations_.push_back({level, tiles, height, reason});
  }

  void CheckTile(const std::string& level, const std::string& name) {
    checkedTiles_.insert(name);
    auto it = tiles_.find(name);
    if (it == tiles_.end()) return;
    Placed placed;
    Place(*it->second, it->second->height * 0.5f, true, shapes_, templateOf_, placed);
    for (const Surface& s : placed.surfaces)
      for (const Cover& c : placed.covers)
        if (AlwaysCovers(s, c))
          Violation(level, name, s.t0, "landing surface always covered by " + c.name);
  }

  void Pair(const std::string& level, const std::string& a, const std::string& b,
            std::set<std::pair<std::string, std::string>>& pairs) {
    if (!pairs.insert({a, b}).second) return;
    auto ia = tiles_.find(a), ib = tiles_.find(b);
    if (ia == tiles_.end() || ib == tiles_.end()) return;
    const float ha = ia->second->height, hb = ib->second->height;
    Placed placed;
    Place(*ia->second, ha * 0.5f, true, shapes_, templateOf_, placed);
    Place(*ib->second, ha + hb * 0.5f, false, shapes_, templateOf_, placed);
    for (Surface& s : placed.surfaces) {
      for (const Cover& c : placed.covers) s.usable = s.usable && !MayCoverWhole(s, c);
      for (const Band& w : placed.bands) s.usable = s.usable && !MayCoverWhole(s, w);
    }
    const std::string tiles = a + " > " + b;
    if (std::getenv("FAIRNESS_DEBUG") && tiles == std::getenv("FAIRNESS_DEBUG")) {
      for (const Surface& s : placed.surfaces)
        std::fprintf(stderr, "surface x %.2f..%.2f top %.2f..%.2f usable %d launches %d\n", s.x0, s.x1, s.t0, s.t1, s.usable, s.launches);
      for (const Cover& c : placed.covers)
        std::fprintf(stderr, "cover %s p %.2f..%.2f x %.2f..%.2f a %.2f..%.2f x %.2f..%.2f\n", c.name.c_str(), c.px.lo, c.px.hi, c.py.lo, c.py.hi, c.ax.lo, c.ax.hi, c.ay.lo, c.ay.hi);
    }
    for (const Surface& s : placed.surfaces) {
      if (!s.lower || !s.launches || !s.usable) continue;
      const float limit = std::min(kMaxGap, Rise(s.launchSpeed, riseGravity_) - 0.1f);
      float best = 1e9f, bestAny = 1e9f;
      for (const Surface& n : placed.surfaces) {
        if (&n == &s || n.t0 <= s.t1 || !n.usable) continue;
        float gap = n.t1 - s.t0;
        if (n.launches) best = std::min(best, gap);
        else bestAny = std::min(bestAny, gap);
      }
      if (best <= limit) continue;
      if (bestAny <= limit)
        Violation(level, tiles, s.t0, "only breakables that do not launch in reach");
      else if (best < 1e8f)
        Violation(level, tiles, s.t0, "next landing surface up to " + FairnessUnits(best) + " units above (more than " +
                                          FairnessUnits(limit) + ")");
      else
        Violation(level, tiles, s.t0, "no landing surface above");
    }
    for (const Band& w : placed.bands) {
      if (!w.lower) continue;
      bool passable = false;
      for (const Surface& s : placed.surfaces) {
        if (!s.launches || !s.usable || s.t1 >= w.y1 || s.t0 < w.y0 - Rise(s.launchSpeed, riseGravity_)) continue;
        // Rising to the band: the sideways distance covered before the character's top meets it.
        float d = std::max(0.0f, w.y0 - (s.t1 + kCharHeight));
        float v = s.launchSpeed, disc = v * v - 2 * riseGravity_ * d;
        if (disc < 0) continue;
        float side = sideSpeed_ * (v - std::sqrt(disc)) / riseGravity_;
        if (WorstDistanceToGap(s, w, centreLimit_) > side) continue;
        const float limit = std::min(kMaxGap, Rise(s.launchSpeed, riseGravity_) - 0.1f);
        for (const Surface& n : placed.surfaces)
          if (n.launches && n.usable && n.t0 > w.y1 && n.t1 - s.t0 <= limit) passable = true;
        if (passable) break;
      }
      if (!passable)
        Violation(level, tiles, w.y0, w.name + " across the field: no landing surface below reaches its gap and a way on");
    }
  }

  const LevelContentData& data_;
  float sideSpeed_ = 0;
  float riseGravity_ = -PlayerAltJumpCtrl::kRisingGravity;
  float centreLimit_ = 0;
  std::map<std::string, ObjectShape> shapes_;
  std::map<std::string, std::string> templateOf_;
  std::map<std::string, const LevelTileData*> tiles_;
  std::set<std::string> checkedTiles_;
  std::set<std::string> reported_;
  std::vector<FairnessViolation> violations_;
};

}  // namespace FILE_LOCAL
}  // namespace

std::string FairnessUnits(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string DescribeViolations(const std::vector<FairnessViolation>& violations) {
  std::string out;
  for (const FairnessViolation& v : violations)
    out += v.level + ": " + v.tiles + " at " + FairnessUnits(v.height) + ": " + v.reason + "\n";
  return out;
}

FairnessReport CheckLevelFairness(const LevelContentData& data, const PlayerContentData& player,
                                  const LevelObjectKinds& objects) {
  return FILE_LOCAL::Checker(data, player, objects).Run();
}

int RunContentCheck(const std::string& levelsPath, std::string& out) {
  out.clear();
  FairnessReport report;
  try {
    LevelContentData data = levelsPath.empty() ? LoadLevelContent() : LoadLevelContent(levelsPath);
    report = CheckLevelFairness(data, LoadPlayerContent(), LoadLevelObjects());
  } catch (const ContentError& e) {
    out = std::string("content: ") + e.what() + "\n";
    return 2;
  }
  if (!report.violations.empty()) {
    out = DescribeViolations(report.violations);
    return 2;
  }
  out = "content fair: " + std::to_string(report.levelKinds) + " level kinds, " + std::to_string(report.tiles) +
        " tiles, " + std::to_string(report.tilePairs) + " tile pairs, no violation\n";
  return 0;
}

}  // namespace updraft
