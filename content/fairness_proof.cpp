#include "content/fairness_proof.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "content/asset_root.h"
#include "content/camera_content.h"
#include "content/content_error.h"
#include "content/game_tuning.h"
#include "content/player_content.h"
#include "content/player_objects.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/bullet_ctrl.h"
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

// Finest side of a box of the draw space that is still split.
constexpr float kFairMinSplitX = 0.05f;
constexpr float kFairMinSplitY = 0.0625f;
// Boxes one jump may take before it counts as unproven (a violation).
constexpr long long kFairJumpBudget = 60000;
constexpr int kFairBits = 1024;
// Mixes of the firing times of the bullets near one flight that are judged apart.
constexpr int kFairBulletMixes = 1024;
using FairCells = std::bitset<kFairBits>;

using FairSpan = FairnessRules::Span;
using FairRect = FairnessRules::Box;

/// The shape of one pooled level object relative to its root, as built from its template.
struct FairShape {
  bool surface = false;
  bool launches = false;
  float surfaceX = 0, surfaceTop = 0, surfaceHalfWidth = 0;
  /// Solid hazard parts at rest, with what a patrol or a closing wall sweeps added.
  std::vector<FairRect> parts;
  /// Circles among the parts keep their extent under any turn.
  std::vector<bool> round;
  /// Parts carried by the patrol: `parts` holds them where the template puts them.
  std::vector<bool> rides;
  /// The patrol's x offset from there after each frame of one whole round, as
  /// the game steps it (empty: nothing patrols), and the most it moves in a frame.
  std::vector<float> patrol;
  float patrolStep = 0;
  /// The shooter's bullet: its part (-1: none, or one counted by its whole
  /// column), its height below the shooter after each frame of its life, and
  /// the fewest frames between two shots.
  int bulletPart = -1;
  std::vector<float> bulletFall;
  int bulletEvery = 1;
  bool turnsAtRandom = false;

  /// The offsets the patrol takes over round frames [from, to] (any whole
  /// number of rounds on), widened by a frame's move.
  FairSpan Travel(float from, float to) const {
    if (patrol.empty()) return {0, 0};
    const long n = static_cast<long>(patrol.size());
    const long a = static_cast<long>(std::floor(from)), b = static_cast<long>(std::ceil(to));
    FairSpan out{1e9f, -1e9f};
    for (long i = a; i <= b && i < a + n; ++i) {
      const float v = patrol[static_cast<std::size_t>(((i % n) + n) % n)];
      out = {std::min(out.lo, v), std::max(out.hi, v)};
    }
    return {out.lo - patrolStep, out.hi + patrolStep};
  }
  /// Every offset of the round.
  FairSpan Sweep() const { return Travel(0, static_cast<float>(patrol.size())); }
  /// How far below the shooter a bullet is at ages [from, to] frames (a frame
  /// more either side, for where in its frame the shot went); false while it
  /// is not yet fired or gone.
  bool Fallen(float from, float to, FairSpan& out) const {
    const long n = static_cast<long>(bulletFall.size());
    const long a = std::max(0L, static_cast<long>(std::floor(from)) - 1), b = static_cast<long>(std::ceil(to)) + 1;
    if (b < 0 || a >= n) return false;
    out = {bulletFall[static_cast<std::size_t>(std::min(b, n - 1))], a == 0 ? 0.0f : bulletFall[static_cast<std::size_t>(a - 1)]};
    return true;
  }
};

/// How far a bullet has fallen after each frame of its life, pushed as its
/// shooter pushes it and moved by its own BulletCtrl at the fixed frame.
/// Empty when it does not fall straight down (nothing can be timed then).
std::vector<float> FairBulletFall(World& world, const ShootCtrl& shooter, GameObject& made) {
  Ref<GameObject> bullet(&made);
  if (auto* body = made.GetComponent<Rigidbody2D>())
    body->AddForce(Vector2{0, -1} * shooter.bulletSpeed, ForceMode2D::Force);
  std::vector<float> fall;
  const float dt = world.time().fixedDeltaTime();
  const int frames = static_cast<int>(std::ceil(BulletCtrl::kLifetimeSeconds / dt)) + 1;
  float last = 0;
  for (int frame = 0; frame < frames; ++frame) {
    world.Frame(dt);
    GameObject* b = bullet.Get();
    if (!b || !b->activeInHierarchy()) break;
    const Vector3 at = b->transform().position();
    if (std::fabs(at.x) > 1e-3f || at.y > last + 1e-6f) return {};
    last = at.y;
    fall.push_back(at.y);
  }
  if (GameObject* b = bullet.Get()) {
    b->SetActive(false);
    world.Destroy(*b);
  }
  return fall;
}

/// One whole round of a patrol, stepped by the game's own PatrolCtrl at the
/// fixed frame: the mover's x offset from its start after each frame, from
/// one turn towards its second point to the next. Empty when it never comes
/// round (a patrol sent to one point for good, or one too slow to matter).
std::vector<float> FairPatrolRound(World& world, PatrolCtrl& patrol, GameObject& mover, float dt) {
  const float start = mover.transform().position().x;
  std::vector<float> seen;
  int turns = 0;
  std::int32_t heading = patrol.currentPoint;
  constexpr int kMostFrames = 60 * 600;
  for (int frame = 0; frame < kMostFrames; ++frame) {
    world.Frame(dt);
    const bool turned = patrol.currentPoint == 1 && heading != 1;
    heading = patrol.currentPoint;
    if (turned && ++turns == 2) return seen;
    if (turns == 1) seen.push_back(mover.transform().position().x - start);
  }
  return {};
}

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
  PatrolCtrl* patrol = root.GetComponent<PatrolCtrl>();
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
  // A shooter's bullet: its disc where it leaves the shooter, and how far it
  // has fallen after each frame of its life, stepped by the game's own bullet.
  if (ShootCtrl* shooter = root.GetComponent<ShootCtrl>(); shooter && shooter->bulletTemplate) {
    GameObject& bullet = world.Instantiate(shooter->bulletTemplate, Vector3{0, 0, 0}, IdentityRotation());
    float radius = 0;
    if (auto* c = bullet.GetComponent<CircleCollider2D>())
      radius = c->radius * std::fabs(bullet.transform().lossyScale().x);
    if (auto* b = bullet.GetComponent<BoxCollider2D>()) radius = std::max(b->size.x, b->size.y) * 0.5f;
    shape.bulletFall = FairBulletFall(world, *shooter, bullet);
    shape.bulletEvery = std::max(1, static_cast<int>(std::floor(shooter->spawnBulletEachTimeSeconds /
                                                                 world.time().fixedDeltaTime())));
    shape.bulletPart = static_cast<int>(shape.parts.size());
    shape.parts.push_back({-radius, radius, -radius, radius});
    shape.round.push_back(true);
    if (shape.bulletFall.empty()) {
      // A bullet that does not fall as it should: the whole column below.
      shape.parts.back().y0 = -1e4f;
      shape.bulletPart = -1;
    }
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
      shape.parts.push_back(FairAround(p, half));
      shape.round.push_back(circle);
      shape.rides.push_back(movingHere);
    }
  }
  shape.rides.resize(shape.parts.size(), false);
  if (patrol && mover) {
    shape.patrol = FairPatrolRound(world, *patrol, *mover, world.time().fixedDeltaTime());
    for (std::size_t i = 0; i + 1 < shape.patrol.size(); ++i)
      shape.patrolStep = std::max(shape.patrolStep, std::fabs(shape.patrol[i + 1] - shape.patrol[i]));
    if (shape.patrol.empty()) {
      // No round to time it by: the part goes anywhere between its points.
      for (std::size_t i = 0; i < shape.parts.size(); ++i)
        if (shape.rides[i]) {
          const float mid = (shape.parts[i].x0 + shape.parts[i].x1) * 0.5f;
          shape.parts[i].x0 += sweepLo - mid;
          shape.parts[i].x1 += sweepHi - mid;
          shape.rides[i] = false;
        }
    }
  }
  root.SetActive(false);
  world.Destroy(root);
  return shape;
}

/// The parts of a shape as a spawn point places them: turned by its set
/// turn (bounds of the turned part), or by any turn when it turns at random.
/// `rides` says which of them the patrol carries; a turned patrol's parts
/// count by their whole sweep instead.
std::vector<FairRect> FairPlacedParts(const FairShape& s, bool rotate, float degrees, bool handPlaced,
                                      std::vector<bool>& rides, int& bullet) {
  std::vector<FairRect> out;
  const float turn = rotate ? degrees * 3.14159265f / 180.0f : 0;
  const float c = std::cos(turn), sn = std::sin(turn);
  const bool timed = turn == 0 && !(s.turnsAtRandom && !handPlaced);
  rides.clear();
  bullet = -1;
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    FairRect r = s.parts[i];
    if (static_cast<int>(i) == s.bulletPart) {
      if (timed) {
        bullet = static_cast<int>(out.size());
      } else {
        r.y0 = -1e4f;  // not timed: the whole column its bullets fall through
      }
      out.push_back(r);
      continue;
    }
    if (s.rides[i] && timed) {
      out.push_back(r);
      rides.resize(out.size(), false);
      rides.back() = true;
      continue;
    }
    if (s.rides[i]) {
      const FairSpan sweep = s.Sweep();
      r.x0 += sweep.lo;
      r.x1 += sweep.hi;
    }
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
  rides.resize(out.size(), false);
  return out;
}

/// One spawn point placed in a stack of tiles: where its root may be drawn.
struct FairItem {
  const FairShape* shape = nullptr;
  std::vector<FairRect> parts;
  /// Per part: carried by the patrol (placed where the template puts it).
  std::vector<bool> rides;
  /// The part that is a shooter's bullet, timed by its fall (-1: none).
  int bullet = -1;
  FairSpan x{0, 0}, y{0, 0};
  std::string name;
  bool lower = true;
  bool hazard() const { return !parts.empty(); }
  bool Rides(std::size_t part) const { return part < rides.size() && rides[part]; }
  /// Moves in time: a patrol's part or a bullet.
  bool Timed(std::size_t part) const { return Rides(part) || static_cast<int>(part) == bullet; }
  bool Patrols() const { return std::find(rides.begin(), rides.end(), true) != rides.end(); }
  /// Part `i` wherever the patrol takes it or the bullet falls.
  FairRect Reach(std::size_t i) const {
    FairRect r = parts[i];
    if (Rides(i)) {
      const FairSpan sweep = shape->Sweep();
      r.x0 += sweep.lo;
      r.x1 += sweep.hi;
    }
    if (static_cast<int>(i) == bullet && !shape->bulletFall.empty()) r.y0 += shape->bulletFall.back();
    return r;
  }
};

/// A box of the draw space: the part of each item's range it covers.
struct FairCell {
  FairSpan x, y;
};

/// The character and its motion (the check's rules), on a grid of places:
/// a tenth of a frame step a cell, the field's centre in the middle.
struct FairMotion {
  FairnessRules rules;
  float step = 0, halfW = 0, height = 0, limit = 0, wrapTo = 0;
  float cell = 0;
  int stepCells = 10, origin = 0;
  float apex = 0, lastFall = 0;
  /// A shooter further than this above the character's centre has no bullet out.
  float shooterReach = 0;
  /// Feet height after each fixed step of a launch from 0 (index 0: the launch).
  std::vector<float> feet;

  explicit FairMotion(const FairnessRules& r)
      : rules(r), step(r.frameStep), halfW(r.halfWidth), height(r.height), limit(r.wrapLimit), wrapTo(r.wrapTo),
        apex(r.launchApex), lastFall(r.mostFallInAFrame), shooterReach(r.shooterReach), feet(r.launchFeet) {
    if (!(step > 0)) throw ContentError("fairness: the character does not move sideways");
    cell = step / static_cast<float>(stepCells);
    origin = kFairBits / 2;
    if (limit / cell + static_cast<float>(stepCells) + 2 >= static_cast<float>(origin))
      throw ContentError("fairness: the field is too wide for the check's grid");
  }
  /// The places of `cells` that lie in a run as wide as a fair landing window
  /// (less the one cell the grid may cut off it).
  FairCells WideRuns(const FairCells& cells) const {
    const int run = FairnessRules::kWindowSteps * stepCells - 1;
    FairCells starts = cells;
    for (int i = 1; i < run && starts.any(); ++i) starts &= cells >> static_cast<std::size_t>(i);
    FairCells out = starts;
    for (int i = 1; i < run && starts.any(); ++i) out |= starts << static_cast<std::size_t>(i);
    return out;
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

/// The cores this process may run on (a CPU set narrows them).
unsigned FairCoresToRunOn() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

/// Runs `job(0)` .. `job(count - 1)` on up to `threads` threads (0: one per
/// core), each job once; where no thread can be started the caller runs them.
void FairRunJobs(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& job) {
  if (threads == 0) threads = FairCoresToRunOn();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t j; (j = next.fetch_add(1)) < count;) job(j);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads && t < count; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& t : pool) t.join();
}

/// The checks of one stack of tiles for one platform: what it finds and its figures,
/// kept apart so that the platforms of every stack can be judged on threads at once.
class FairJudge {
 public:
  explicit FairJudge(const FairMotion& motion) : m_(motion) {}

  /// Standing room of platform `index` and, when it launches from the lower tile, a way up from it.
  void Check(const std::string& level, const std::string& tiles, float base, const std::vector<FairItem>& items,
             std::size_t index) {
    const FairItem& p = items[index];
    Standing(level, tiles, base, items, index);
    if (p.lower && p.shape->launches) WayUp(level, tiles, base, items, index);
  }

  std::vector<FairnessViolation> violations;
  long long boxes = 0;
  float narrowest = 1e9f;

 private:
  void Violation(const std::string& level, const std::string& tiles, float height, const std::string& reason) {
    violations.push_back({level, tiles, height, reason});
  }

  /// Where the character's centre touches the hazard rect `r` of an item in cell `c`.
  FairSpan BlockedX(const FairRect& r, const FairCell& c) const {
    return m_.rules.BlockedCentres(c.x.lo + r.x0, c.x.hi + r.x1);
  }
  FairSpan PartY(const FairRect& r, const FairCell& c) const { return {c.y.lo + r.y0, c.y.hi + r.y1}; }
  FairSpan Top(const FairItem& p, const FairCell& c) const {
    return {c.y.lo + p.shape->surfaceTop, c.y.hi + p.shape->surfaceTop};
  }
  /// Centres from which the character lands on a platform wherever in `c` it is.
  FairSpan SureWindow(const FairItem& p, const FairCell& c) const {
    const float w = p.shape->surfaceHalfWidth;
    return m_.rules.LandingCentres(c.x.hi + p.shape->surfaceX - w, c.x.lo + p.shape->surfaceX + w);
  }
  /// Centres at which it may touch the platform somewhere in `c`.
  FairSpan AnyWindow(const FairItem& p, const FairCell& c) const {
    const float w = p.shape->surfaceHalfWidth;
    return m_.rules.BlockedCentres(c.x.lo + p.shape->surfaceX - w, c.x.hi + p.shape->surfaceX + w);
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
      ++boxes;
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
          ++boxes;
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
    float tightest = 1e9f;
    auto judge = [&](const std::vector<FairCell>& box) {
      const FairCell& c = box[0];
      FairSpan window = SureWindow(p, c);
      if (window.size() <= 0) return false;
      FairSpan top = Top(p, c);
      std::vector<FairSpan> blocked;
      for (std::size_t k = 1; k < box.size(); ++k)
        for (std::size_t pi = 0; pi < items[chosen[k]].parts.size(); ++pi) {
          // Patrols and bullets are judged by their timing where the flights land and leave.
          if (static_cast<int>(k) == skip_ || items[chosen[k]].Timed(pi)) continue;
          const FairRect& r = items[chosen[k]].parts[pi];
          FairSpan y = PartY(r, box[k]);
          // The band over any top of the box: from its lowest, up from its highest.
          if (m_.rules.InStandingBand(top.lo, y.lo - (top.hi - top.lo), y.hi)) blocked.push_back(BlockedX(r, box[k]));
        }
      float widest = FairnessWidestFree(window.lo, window.hi, blocked);
      if (!m_.rules.RoomEnough(widest)) return false;
      tightest = std::min(tightest, widest);
      return true;
    };
    Outcome o = Cover(items, chosen, judge);
    if (!o.failed) {
      narrowest = std::min(narrowest, tightest);
      return;
    }
    const FairCell& c = o.box[0];
    Violation(level, tiles, c.y.lo + p.shape->surfaceTop - base,
              p.name + " drawn at x " + FairnessUnits(c.x.lo) + ": no landing window of two frame steps (" +
                  FairnessUnits(m_.rules.MinWindow()) + ") beside " + Names(items, chosen) +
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
      for (std::size_t pi = 0; pi < it.parts.size(); ++pi) {
        const FairRect r = it.Reach(pi);
        near = near || (it.y.lo + r.y0 < reachTop && it.y.hi + r.y1 > from - 0.5f);
      }
      if (near) f.hazards.push_back(i);
    }
    // A shooter's place is split with the source's: within a flight its
    // several shots share it, and cells of it for each would multiply.
    std::vector<std::size_t> chosen{index};
    for (std::size_t h : f.hazards)
      if (items[h].bullet >= 0) chosen.push_back(h);
    // Coarse cells first; a box they cannot prove gets finer ones before its source is split.
    auto judge = [&](const std::vector<FairCell>& box) {
      std::vector<FairCell> where(items.size());
      for (std::size_t i = 0; i < items.size(); ++i) where[i] = {items[i].x, items[i].y};
      for (std::size_t k = 1; k < box.size(); ++k) where[chosen[k]] = box[k];
      FlightItems g = f;
      if (skip_ > 0)
        g.hazards.erase(std::remove(g.hazards.begin(), g.hazards.end(), chosen[static_cast<std::size_t>(skip_)]),
                        g.hazards.end());
      for (float cellX : {1.0f, 0.5f, 0.25f})
        if (Flight(items, index, g, where, box[0], cellX)) return true;
      return false;
    };
    Outcome o = Cover(items, chosen, judge);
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

  /// Cells of a patrol's phase (round frames at launch) in which it moves no
  /// more than about `most`; one cell of nothing for an item that does not patrol.
  static std::vector<FairSpan> PatrolPhases(const FairItem& it, float most) {
    const FairShape& sh = *it.shape;
    if (!it.Patrols() || sh.patrol.empty()) return {{0, 0}};
    const float n = static_cast<float>(sh.patrol.size());
    const float per = std::max(1.0f, std::floor(most / std::max(sh.patrolStep, 1e-4f)));
    std::vector<FairSpan> out;
    for (float j = 0; j < n; j += per) out.push_back({j, std::min(j + per, n)});
    return out;
  }

  /// The bullets of a shooter that can be near the flight: one slot of firing
  /// frames (from the launch) each, as long as the fewest frames between two
  /// shots, so that a slot holds one bullet at most (counted as one always:
  /// a slot without one only blocks less), cut into cells in which the
  /// bullet falls no more than about `most`, and no more than `cellsAtMost` a slot.
  std::vector<std::vector<FairSpan>> BulletSlots(const FairItem& it, const FairCell& at, float most, FairSpan top,
                                                 std::size_t frames, int cellsAtMost) const {
    const FairShape& sh = *it.shape;
    if (it.bullet < 0 || sh.bulletFall.empty()) return {};
    // Ages at which the bullet can be within the flight's heights.
    const FairRect& r = it.parts[static_cast<std::size_t>(it.bullet)];
    const float lowest = at.y.lo + r.y0 - top.hi, highest = at.y.hi + r.y1 - top.lo;
    const float reachLo = -1.0f, reachHi = m_.apex + m_.height + 1.0f;
    long youngest = -1, oldest = -1;
    for (std::size_t a = 0; a < sh.bulletFall.size(); ++a)
      if (lowest + sh.bulletFall[a] < reachHi && highest + sh.bulletFall[a] > reachLo) {
        if (youngest < 0) youngest = static_cast<long>(a);
        oldest = static_cast<long>(a);
      }
    if (youngest < 0) return {};
    // Firing frames, from the launch, of a bullet at such an age in some frame of the flight.
    const float first = static_cast<float>(-oldest - 2), last = static_cast<float>(static_cast<long>(frames) - youngest + 1);
    const float slot = static_cast<float>(sh.bulletEvery);
    float fastest = 1e-4f;
    for (std::size_t a = 0; a + 1 < sh.bulletFall.size(); ++a)
      fastest = std::max(fastest, sh.bulletFall[a] - sh.bulletFall[a + 1]);
    const float per = std::max({1.0f, std::floor(std::max(most, 0.25f) / fastest),
                                std::ceil(static_cast<float>(sh.bulletEvery) / static_cast<float>(cellsAtMost))});
    std::vector<std::vector<FairSpan>> out;
    for (float from = first; from <= last; from += slot) {
      std::vector<FairSpan> cells;
      for (float j = from; j < from + slot; j += per) cells.push_back({j, std::min(j + per, from + slot)});
      out.push_back(std::move(cells));
    }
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
  bool Flight(const std::vector<FairItem>& items, std::size_t source, const FlightItems& f,
              const std::vector<FairCell>& where, const FairCell& sc, float cellX) {
    const FairItem& s = items[source];
    const FairSpan top = Top(s, sc);
    const std::size_t frames = m_.feet.size();
    auto sweepLo = [&](std::size_t k) { return k == 0 ? m_.feet[0] : std::min(m_.feet[k - 1], m_.feet[k]); };
    auto sweepHi = [&](std::size_t k) {
      return (k == 0 ? m_.feet[0] : std::max(m_.feet[k - 1], m_.feet[k])) + m_.height;
    };
    // Hazard cells: where each blocks in each frame (a patrol's cells are
    // cells of its phase too, and where they block moves with it; a bullet's
    // are cells of its firing time).
    struct HazardCell {
      std::size_t from = 0;          // the frame of masks[0]
      std::vector<FairCells> masks;  // per frame from then; none: not met
      const FairCells& At(std::size_t k) const {
        static const FairCells kNone;
        return k >= from && k - from < masks.size() ? masks[k - from] : kNone;
      }
    };
    struct Hazard {
      std::vector<HazardCell> cells;
      std::size_t first = 0, last = 0, join = 0;
      bool joined = false;
      const FairCells& At(std::size_t cell, std::size_t k) const { return cells[cell].At(k); }
    };
    std::vector<Hazard> hazards;
    // The hazards of parts `which` of `it`, one cell for each of its place
    // cells and timing cells (`timing`: the cells of its patrol's phase, or of
    // one bullet's firing frame).
    auto add = [&](std::size_t item, const std::vector<std::size_t>& which, const std::vector<FairSpan>& timing) {
      const FairItem& it = items[item];
      std::vector<std::vector<FairCells>> full;
      std::vector<bool> activeAny(frames, false);
      for (FairSpan cx : Cells(where[item].x, cellX))
        for (FairSpan cy : Cells(where[item].y, std::max(cellX, 0.25f)))
          for (const FairSpan& when : timing) {
            std::vector<FairCells> masks(frames);
            FairCell c{cx, cy};
            for (std::size_t pi : which) {
              const FairRect& r = it.parts[pi];
              FairSpan y = PartY(r, c);
              FairSpan rel{y.lo - top.hi, y.hi - top.lo};
              const bool rides = it.Rides(pi), bullet = static_cast<int>(pi) == it.bullet;
              FairCells still;
              if (!rides) {
                FairSpan x = BlockedX(r, c);
                still = m_.Touching(x.lo, x.hi);
              }
              for (std::size_t k = 0; k < frames; ++k) {
                if (bullet) {
                  // No shot is out while the shooter (at or above the bullet's
                  // lowest at firing) is too high above the character's centre
                  // one frame on: the remover follows the view a frame late.
                  if (sweepHi(std::min(k + 1, frames - 1)) - m_.height * 0.5f + m_.shooterReach <= rel.lo) continue;
                  // Where its fall has it over the step into frame k, fired in `when`.
                  FairSpan fall;
                  if (!it.shape->Fallen(static_cast<float>(k) - when.hi, static_cast<float>(k) - when.lo, fall)) continue;
                  if (rel.lo + fall.lo < sweepHi(k) && rel.hi + fall.hi > sweepLo(k)) masks[k] |= still;
                } else if (!(rel.lo < sweepHi(k) && rel.hi > sweepLo(k))) {
                  continue;
                } else if (rides) {
                  // Where the patrol is over the step into frame k, for every phase of the cell.
                  FairSpan off = it.shape->Travel(when.lo + static_cast<float>(k) - 1, when.hi + static_cast<float>(k));
                  FairSpan x = BlockedX({r.x0 + off.lo, r.x1 + off.hi, r.y0, r.y1}, c);
                  masks[k] |= m_.Touching(x.lo, x.hi);
                } else {
                  masks[k] |= still;
                }
                activeAny[k] = activeAny[k] || masks[k].any();
              }
            }
            full.push_back(std::move(masks));
          }
      // Each stretch of frames in which the hazard may be met counts as a hazard
      // of its own: letting its draw differ between stretches only adds draws.
      for (std::size_t k = 0; k < frames; ++k) {
        if (!activeAny[k] || (k > 0 && activeAny[k - 1])) continue;
        std::size_t end = k;
        while (end + 1 < frames && activeAny[end + 1]) ++end;
        Hazard part;
        part.first = k;
        part.last = end;
        std::size_t widest = 0;
        for (const std::vector<FairCells>& masks : full) {
          HazardCell c;
          c.from = k;
          c.masks.assign(masks.begin() + static_cast<std::ptrdiff_t>(k), masks.begin() + static_cast<std::ptrdiff_t>(end) + 1);
          for (const FairCells& m : c.masks) widest = std::max(widest, m.count());
          part.cells.push_back(std::move(c));
        }
        // Joined once the character could have gone round its widest cell since:
        // the branches' places have grown back by then.
        part.join = std::min(frames - 1, end + widest / (2 * static_cast<std::size_t>(m_.stepCells)) + 2);
        hazards.push_back(std::move(part));
      }
    };
    // Bullets of several shots can be near at once, and their cells multiply:
    // the more of them, the fewer (and longer) the cells of each.
    std::size_t slots = 0;
    for (std::size_t h : f.hazards) slots += BulletSlots(items[h], where[h], cellX, top, frames, 1).size();
    const int cellsAtMost = slots == 0 ? 1
                                       : std::max(2, static_cast<int>(std::floor(std::pow(
                                                         static_cast<float>(kFairBulletMixes), 1.0f / static_cast<float>(slots)))));
    for (std::size_t h : f.hazards) {
      const FairItem& it = items[h];
      std::vector<std::size_t> body;
      for (std::size_t pi = 0; pi < it.parts.size(); ++pi)
        if (static_cast<int>(pi) != it.bullet) body.push_back(pi);
      if (!body.empty()) add(h, body, PatrolPhases(it, cellX));
      // Each bullet that can be near the flight is a hazard of its own.
      if (it.bullet >= 0)
        for (const std::vector<FairSpan>& slot : BulletSlots(it, where[h], cellX, top, frames, cellsAtMost))
          add(h, {static_cast<std::size_t>(it.bullet)}, slot);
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
            block |= hazards[h].At(static_cast<std::size_t>(b.pick[h]), k);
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
            // Where it may settle in this branch: the sure window free of what blocks till it rests.
            FairCells free = tc.sure & ~block;
            for (std::size_t g = k + 1; g <= tc.held && (next & free).any(); ++g) {
              // What blocks while it settles: this branch's cells, and any cell of a hazard not met yet.
              FairCells later;
              for (std::size_t h = 0; h < hazards.size(); ++h) {
                if (b.pick[h] >= 0) {
                  later |= hazards[h].At(static_cast<std::size_t>(b.pick[h]), g);
                } else if (hazards[h].first > k && g >= hazards[h].first && g <= hazards[h].last) {
                  for (std::size_t c = 0; c < hazards[h].cells.size(); ++c) later |= hazards[h].At(c, g);
                }
              }
              free &= ~later;
            }
            // It lands in a window of two frame steps at least.
            if ((next & m_.WideRuns(free)).any()) b.done.set(tc.bit);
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

  const FairMotion& m_;
  // The item of the box a judge leaves out, while Cover looks for what a failure hangs on.
  int skip_ = -1;
};

class FairChecker {
 public:
  FairChecker(const LevelContentData& data, const GameTuning& tuning, const PlayerContentData& player,
              const LevelObjectKinds& objects, unsigned threads)
      : data_(data), player_(player), threads_(threads), world_(WorldSettings{}),
        m_(FairnessRules::Of(tuning, world_.time().fixedDeltaTime())) {
    World& world = world_;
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
    // A run starts on the start column in the first kind; a continue starts on it again in the kind it was lost in.
    std::set<std::string> startsOn;
    for (const auto& level : data_.levels) StartColumn(level, startsOn);
    JudgeStacks();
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
      item.parts = FairPlacedParts(it->second, p.rotateObj, p.rotationDegreeZ, false, item.rides, item.bullet);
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
    stacks_.push_back({level, a + " > " + b, 0, std::move(items)});
  }

  void StartColumn(const EnvSpwanerCtrl::LevelsType& first, std::set<std::string>& startsOn) {
    float bottom = 1e9f;
    for (const auto& p : player_.startColumn) bottom = std::min(bottom, p.at.y - 1);
    const float top = data_.nextSpawnPosition.y;
    for (const std::string& b : Firsts(first)) {
      auto ib = tiles_.find(b);
      if (ib == tiles_.end() || !startsOn.insert(b).second) continue;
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
        item.parts = FairPlacedParts(startSpike_, false, 0, true, item.rides, item.bullet);
        item.x = {s.x, s.x};
        item.y = {s.y, s.y};
        item.name = "Spike";
        items.push_back(item);
      }
      Place(*ib->second, top + ib->second->height * 0.5f, false, items);
      stacks_.push_back({first.name, "start column > " + b, bottom, std::move(items)});
    }
  }

  // ---- Judging every platform of every stack -----------------------------------------------

  /// Judges each platform of each stack on its own (on as many threads as the
  /// machine has) and gathers what they found in the stacks' order, so the
  /// report does not depend on the number of threads.
  void JudgeStacks() {
    struct Job {
      std::size_t stack, item;
    };
    std::vector<Job> jobs;
    for (std::size_t s = 0; s < stacks_.size(); ++s)
      for (std::size_t i = 0; i < stacks_[s].items.size(); ++i)
        if (stacks_[s].items[i].shape->surface) jobs.push_back({s, i});
    std::vector<FairJudge> judged(jobs.size(), FairJudge(m_));
    FairRunJobs(jobs.size(), threads_, [&](std::size_t j) {
      const FairStack& st = stacks_[jobs[j].stack];
      judged[j].Check(st.level, st.tiles, st.base, st.items, jobs[j].item);
    });
    for (const FairJudge& j : judged) {
      boxes_ += j.boxes;
      narrowest_ = std::min(narrowest_, j.narrowest);
      for (const FairnessViolation& v : j.violations) Violation(v.level, v.tiles, v.height, v.reason);
    }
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
  unsigned threads_ = 0;
  // Builds the objects' shapes with the game's own controllers, at its fixed frame.
  World world_;
  FairMotion m_;
  std::map<std::string, FairShape> shapes_;
  std::map<std::string, int> poolSize_;
  FairShape startPlatform_, startBreakable_, startSpike_;
  std::map<std::string, const LevelTileData*> tiles_;
  /// One stack of tiles to judge: a tile pair, or the start column below a first tile.
  struct FairStack {
    std::string level, tiles;
    float base = 0;
    std::vector<FairItem> items;
  };
  std::vector<FairStack> stacks_;
  std::set<std::string> reported_;
  std::vector<FairnessViolation> violations_;
  long long boxes_ = 0;
  float narrowest_ = 1e9f;
};

}  // namespace FILE_LOCAL
}  // namespace

FairnessProof ProveLevelFairness(const LevelContentData& data, const GameTuning& tuning,
                                 const PlayerContentData& player, const LevelObjectKinds& objects, unsigned threads) {
  return FILE_LOCAL::FairChecker(data, tuning, player, objects, threads).Run();
}

FairnessProof ProveLevelFairness(const LevelContentData& data, const PlayerContentData& player,
                                 const LevelObjectKinds& objects, unsigned threads) {
  return ProveLevelFairness(data, MakeGameTuning(data, objects, player, LoadCameraContent()), player, objects,
                            threads);
}

int RunContentProof(const std::string& levelsPath, std::string& out, unsigned threads) {
  out.clear();
  FairnessProof report;
  const auto started = std::chrono::steady_clock::now();
  try {
    LevelContentData data = levelsPath.empty() ? LoadLevelContent() : LoadLevelContent(levelsPath);
    report = ProveLevelFairness(data, LoadPlayerContent(), LoadLevelObjects(), threads);
  } catch (const ContentError& e) {
    out = std::string("content: ") + e.what() + "\n";
    return 2;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!report.violations.empty()) {
    char tail[128];
    std::snprintf(tail, sizeof tail, "%zu places not proven fair, checked in %.1f s\n", report.violations.size(),
                  seconds);
    out = DescribeViolations(report.violations) + tail;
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
