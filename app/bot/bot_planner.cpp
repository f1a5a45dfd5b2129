#include "app/bot/bot_planner.h"

#include <algorithm>
#include <cmath>

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A path closer than this to a hazard costs a little per frame.
constexpr float kClearance = 0.3f;
constexpr float kNearCostPerFrame = 0.04f;
constexpr float kDeath = -10000.0f;
constexpr int kMaxObjects = 64;
// The longest wait of a move that then holds one way to the end.
constexpr std::int16_t kHoldWaitMax = 120;
// A way out after a landing must clear hazards by this much: a close one is not counted on.
constexpr float kEscapeMargin = 0.3f;
// A way out looks at the hazards this much (units) above and below its steps.
constexpr float kEscapeLookAround = 4.0f;
// Following last frame's plan is worth this much over an equal new one.
constexpr float kKeepPlanBonus = 0.05f;
// Keeping the direction the next step goes is worth this much; each frame of steering costs a little.
constexpr float kKeepDirection = 0.01f;
constexpr float kSteerCostPerFrame = 0.0005f;
// Above every value a move can come to.
constexpr float kNoBound = 1e30f;
// A way out that only just clears must still clear by this: the physics
// counts shapes this close as touching.
constexpr float kTightEscapeMargin = 0.03f;
// Playing to lose, a hit counts only this far inside the margin: a path
// that merely grazes it is no death, and chosen as one it never ends the run.
constexpr float kSureHitInset = BotModel::kHazardMargin + 0.02f;
// A landing whose only way out clears a hazard by less than that is worth this much less.
constexpr float kTightEscapeCost = 2.0f;

int PolicyDir(const BotPlanner::Move& m, int step) {
  if (step <= m.wait) return 0;
  step -= m.wait;
  if (step <= m.steer) return m.dir;
  step -= m.steer + m.pause;
  if (step > 0 && step <= m.back) return m.backDir;
  return 0;
}

}  // namespace FILE_LOCAL
}  // namespace

BotPlanner::BotPlanner(const BotModel& model) : model_(model) {
  moves_.push_back({0, 0, 0});
  // Steering now, every length to the frame: a landing between two hazards
  // may be a frame's sideways step wide, and an answer a frame off is never
  // found by replanning (the same frame's choice comes round again).
  for (std::int8_t d : {std::int8_t{-1}, std::int8_t{1}}) {
    for (std::int16_t s = 1; s <= 36; ++s) moves_.push_back({0, s, d});
    for (std::int16_t s = 38; s <= 60; s += 2) moves_.push_back({0, s, d});
    for (std::int16_t s : {64, 70, 76, 83, 90}) moves_.push_back({0, s, d});
  }
  const std::int16_t steers[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 17, 20, 24, 28, 33, 38, 44, 50, 57, 65, 75, 90};
  for (std::int16_t w : {10, 25})
    for (std::int8_t d : {std::int8_t{-1}, std::int8_t{1}})
      for (std::int16_t s : steers) moves_.push_back({w, s, d});
  // Wait, then hold one way through the landing: arriving at a platform's
  // edge still steering, to go on past a hazard over it the moment it
  // launches. Which edge, and so which wait, is a matter of single frames.
  for (std::int16_t w = 2; w <= FILE_LOCAL::kHoldWaitMax; w += 2)
    for (std::int8_t d : {std::int8_t{-1}, std::int8_t{1}}) moves_.push_back({w, kHorizonFrames, d});
  const std::int16_t outs[] = {6, 12, 20, 30};
  const std::int16_t pauses[] = {6, 18, 36};
  const std::int16_t backs[] = {8, 16, 28, 45};
  for (std::int8_t d : {std::int8_t{-1}, std::int8_t{1}})
    for (std::int16_t s : outs)
      for (std::int16_t p : pauses)
        for (std::int16_t b : backs)
          for (std::int8_t bd : {static_cast<std::int8_t>(-d), d}) detours_.push_back({0, s, d, p, b, bd});
  const std::size_t n = kHorizonFrames + 1;
  y_.resize(n);
  vy_.resize(n);
  camY_.resize(n);
  hazardMask_.resize(n);
  surfaceMask_.resize(n);
  powerMask_.resize(n);
  escapeY_.resize(n);
  hazardAt_.resize((BotModel::kExtrapolateFrames + 1) * FILE_LOCAL::kMaxObjects);
  hazardMarginAt_.resize((BotModel::kExtrapolateFrames + 1) * FILE_LOCAL::kMaxObjects);
  escapeMask_.resize(n);
  landingValue_.reserve(FILE_LOCAL::kMaxObjects);
  around_.resize(FILE_LOCAL::kMaxObjects);
  bestAhead_.resize(n + 1);
  letGo_.path.resize(n);
  for (Trunk& t : trunks_) t.path.resize(n);
}

bool BotPlanner::HitsHazard(const BotScene& scene, int index, Vector2 at, int frame, float extra) const {
  const std::size_t k = static_cast<std::size_t>(std::min(frame, BotModel::kExtrapolateFrames)) * FILE_LOCAL::kMaxObjects +
                        static_cast<std::size_t>(index);
  return BotModel::Touches(scene.hazards[static_cast<std::size_t>(index)], hazardAt_[k], hazardMarginAt_[k] + extra, at,
                            scene.character.halfSize);
}

float BotPlanner::LandingValue(const BotScene& scene, int index) const {
  const BotSurface& s = scene.surfaces[static_cast<std::size_t>(index)];
  const float hc = scene.character.halfSize.y;
  if (s.kind == BotSurfaceKind::BreakableNoLaunch) return s.top - 40.0f;
  const float rise = s.launchSpeed * s.launchSpeed / (2 * model_.riseGravity);
  float value = s.top + hc + rise;
  // What the next launch can reach: a landing needs the feet above the top.
  const float reachTop = s.top + rise - 0.1f;
  float bestGain = -1;
  int options = 0;
  for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
    if (static_cast<int>(i) == index) continue;
    const BotSurface& q = scene.surfaces[i];
    if (q.kind == BotSurfaceKind::BreakableNoLaunch) continue;
    float gain = q.top - s.top;
    if (gain < 0.4f || q.top > reachTop) continue;
    ++options;
    bestGain = std::max(bestGain, gain);
  }
  const float viewTop = scene.view.center.y + scene.view.halfSize.y;
  if (bestGain > 0) {
    value += 0.6f * bestGain + 0.3f * static_cast<float>(std::min(options, 3));
  } else if (reachTop < viewTop) {
    value -= 6.0f;  // a dead end: nothing above in reach, and all of it is in view
  }
  // Hazards standing in the column the launch goes up through.
  for (const BotHazard& h : scene.hazards) {
    float hh = BotModel::HazardHalfHeight(h);
    float hw = BotModel::HazardHalfWidth(h);
    if (h.center.y + hh < s.top || h.center.y - hh > s.top + hc * 2 + rise) continue;
    if (std::fabs(h.center.x - s.center.x) > hw + s.halfWidth) continue;
    value -= 1.0f - scene.boldness;
  }
  return value;
}

std::uint64_t BotPlanner::Around(const BotScene& scene, int surface, bool& moving) {
  const std::uint64_t bit = 1ull << surface;
  if (aroundKnown_ & bit) {
    moving = aroundMoving_ & bit;
    return around_[static_cast<std::size_t>(surface)];
  }
  const BotSurface& s = scene.surfaces[static_cast<std::size_t>(surface)];
  const BotCharacter& c = scene.character;
  const BotView& v = scene.view;
  std::uint64_t h = BotEscapeCache::kEmptyDigest;
  auto fold = [&h](float f) { h = BotEscapeCache::Fold(h, &f, sizeof f); };
  for (float f : {s.top, s.launchSpeed, v.center.x, v.wrapLimit, v.wrapTo, c.halfSize.x, c.halfSize.y, c.sideSpeed}) fold(f);
  // What the launch's steps can meet (as CanEscape looks for it).
  const float low = s.top + c.halfSize.y + BotModel::kRestingGap, high = low + model_.Rise(s.launchSpeed);
  moving = false;
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  for (std::size_t i = 0; i < nh; ++i) {
    const BotHazard& z = scene.hazards[i];
    const float reach = BotModel::HazardHalfHeight(z) + c.halfSize.y + FILE_LOCAL::kEscapeLookAround;
    if (z.center.y < low - reach || z.center.y > high + reach) continue;
    for (float f : {z.center.x, z.center.y, z.velocity.x, z.velocity.y, z.halfSize.x, z.halfSize.y, z.axis.x, z.axis.y,
                    z.radius, z.circle ? 1.0f : 0.0f, z.travel, z.minX, z.maxX, z.easePerStep, z.towardsX, z.otherX,
                    z.turnDistance})
      fold(f);
    moving = moving || z.velocity.x != 0 || z.velocity.y != 0;
  }
  aroundKnown_ |= bit;
  if (moving) aroundMoving_ |= bit;
  around_[static_cast<std::size_t>(surface)] = h;
  return h;
}

int BotPlanner::CanEscape(const BotScene& scene, int surface, float x, int frame, int firstDir) {
  // Finer than a frame's sideways step: two landings a step apart may fare
  // differently. With nothing moving around, when is of no account.
  bool moving = false;
  BotEscapeCache::Key key;
  key.around = Around(scene, surface, moving);
  key.x = static_cast<std::int32_t>(std::lround(x * 64));
  key.frame = static_cast<std::int16_t>(moving ? frame / 4 : -1);
  key.firstDir = static_cast<std::int8_t>(firstDir);
  if (const int known = escapes_.Find(key); known >= 0) return known;
  const BotSurface& s = scene.surfaces[static_cast<std::size_t>(surface)];
  const BotCharacter& c = scene.character;
  // The rise and the start of the fall: long enough to get clear of what stands above.
  const int frames = std::min(static_cast<int>(s.launchSpeed / model_.riseGravity / model_.step) + 20, kHorizonFrames);
  // Straight up first, then sideways, at once or after clearing what is just above.
  static constexpr std::int16_t kSteers[] = {6, 12, 20, 30, 45};
  static constexpr std::int16_t kWaits[] = {0, 6, 12};
  // The launch's height at each step is the same for every way out: which
  // hazards each step can meet is worked out once.
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  int last = 0;
  {
    float y = s.top + c.halfSize.y + BotModel::kRestingGap, vy = s.launchSpeed;
    for (int t = 1; t <= frames; ++t) {
      vy += model_.GravityFor(vy) * model_.step;
      y += vy * model_.step;
      std::uint64_t mask = 0;
      for (std::size_t i = 0; i < nh; ++i) {
        const BotHazard& h = scene.hazards[i];
        if (std::fabs(h.center.y - y) <= BotModel::HazardHalfHeight(h) + c.halfSize.y + FILE_LOCAL::kEscapeLookAround)
          mask |= 1ull << i;
      }
      escapeY_[static_cast<std::size_t>(t)] = y;
      escapeMask_[static_cast<std::size_t>(t)] = mask;
      if (mask) last = t;
    }
  }
  int room = last == 0 ? kRoomyEscape : kNoEscape;
  // With room to spare first; a way out that only just clears is still a way out.
  for (float margin : {FILE_LOCAL::kEscapeMargin, FILE_LOCAL::kTightEscapeMargin}) {
    for (int k = -1; k < 30 && room == kNoEscape; ++k) {
      const int dir = k < 0 ? 0 : (k % 2 ? 1 : -1);
      const int steer = k < 0 ? 0 : kSteers[(k / 2) % 5];
      const int wait = k < 0 ? 0 : kWaits[k / 10];
      float px = x;
      bool alive = true;
      for (int t = 1; t <= last && alive; ++t) {
        // Steering reaches the physics a step late, as in the plan itself.
        // The first step still goes the way the landing move steered.
        int d = t == 1 ? firstDir : t > wait + 1 && t <= wait + 1 + steer ? dir : 0;
        px = BotModel::Wrap(px + static_cast<float>(d) * c.sideSpeed * model_.step, scene.view);
        const float y = escapeY_[static_cast<std::size_t>(t)];
        for (std::uint64_t bits = escapeMask_[static_cast<std::size_t>(t)]; bits; bits &= bits - 1)
          if (HitsHazard(scene, __builtin_ctzll(bits), {px, y}, frame + t, margin)) {
            alive = false;
            break;
          }
      }
      if (alive) room = margin > 0 ? kRoomyEscape : kTightEscape;
    }
    if (room != kNoEscape) break;
  }
  escapes_.Put(key, room);
  return room;
}

void BotPlanner::Prepare(const BotScene& scene) {
  const BotCharacter& c = scene.character;
  const float halfH = scene.view.halfSize.y;
  float y = c.position.y, vy = c.velocity.y;
  float cam = scene.view.center.y;
  float flightLeft = c.flying ? c.flightSecondsLeft : 0;
  immuneFrames_ = model_.ImmuneSteps(c);
  y_[0] = y;
  vy_[0] = vy;
  camY_[0] = cam;
  fallFrame_ = kHorizonFrames + 1;
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t ns = std::min<std::size_t>(scene.surfaces.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t np = std::min<std::size_t>(scene.powerUps.size(), FILE_LOCAL::kMaxObjects);
  // Where each hazard is at each step: the same for every move.
  for (std::size_t i = 0; i < nh; ++i) {
    Vector2 at[BotModel::kExtrapolateFrames + 1];
    float margin[BotModel::kExtrapolateFrames + 1];
    model_.HazardPath(scene.hazards[i], BotModel::kExtrapolateFrames, at, margin);
    for (int t = 0; t <= BotModel::kExtrapolateFrames; ++t) {
      const std::size_t k = static_cast<std::size_t>(t) * FILE_LOCAL::kMaxObjects + i;
      hazardAt_[k] = at[t];
      hazardMarginAt_[k] = margin[t];
    }
  }
  for (int t = 1; t <= kHorizonFrames; ++t) {
    float g = model_.GravityFor(vy);
    const float prevVy = vy;
    if (flightLeft > 0) {
      vy = c.flightSpeed;
      flightLeft -= model_.step;
    }
    vy += g * model_.step;
    float prevBottom = y - c.halfSize.y;
    y += vy * model_.step;
    float bottom = y - c.halfSize.y;
    cam = std::max(cam, y + model_.holdBelowCentre * halfH);
    y_[t] = y;
    vy_[t] = vy;
    camY_[t] = cam;
    std::uint64_t hm = 0, sm = 0, pm = 0;
    if (t > immuneFrames_)
      for (std::size_t i = 0; i < nh; ++i) {
        const BotHazard& h = scene.hazards[i];
        const std::size_t k = static_cast<std::size_t>(std::min(t, BotModel::kExtrapolateFrames)) * FILE_LOCAL::kMaxObjects + i;
        if (std::fabs(hazardAt_[k].y - y) <= BotModel::HazardHalfHeight(h) + c.halfSize.y + hazardMarginAt_[k] + FILE_LOCAL::kClearance)
          hm |= 1ull << i;
      }
    if (vy <= 0)
      for (std::size_t i = 0; i < ns; ++i) {
        float top = scene.surfaces[i].top;
        if (model_.LandsOn(prevBottom, bottom, prevVy, top)) sm |= 1ull << i;
      }
    for (std::size_t i = 0; i < np; ++i)
      if (std::fabs(scene.powerUps[i].center.y - y) < scene.powerUps[i].radius + c.halfSize.y) pm |= 1ull << i;
    hazardMask_[static_cast<std::size_t>(t)] = hm;
    surfaceMask_[static_cast<std::size_t>(t)] = sm;
    powerMask_[static_cast<std::size_t>(t)] = pm;
    if (y < cam - halfH - model_.fallDepth && fallFrame_ > kHorizonFrames) fallFrame_ = t;
  }
  escapes_.NextFrame();
  aroundKnown_ = aroundMoving_ = 0;
  landingValue_.clear();
  for (std::size_t i = 0; i < ns; ++i) landingValue_.push_back(LandingValue(scene, static_cast<int>(i)));
  // The most a path on the shared way down can still come to from each step on:
  // the best landing ahead, or the air at the end.
  float ahead = y_[kHorizonFrames] + (vy_[kHorizonFrames] > 0 ? model_.Rise(vy_[kHorizonFrames]) : -3.0f);
  bestAhead_[kHorizonFrames + 1] = ahead;
  for (int t = kHorizonFrames; t >= 1; --t) {
    for (std::uint64_t bits = surfaceMask_[static_cast<std::size_t>(t)]; bits; bits &= bits - 1)
      ahead = std::max(ahead, landingValue_[static_cast<std::size_t>(__builtin_ctzll(bits))]);
    // A pick-up ahead may carry a path anywhere.
    if (powerMask_[static_cast<std::size_t>(t)]) ahead = FILE_LOCAL::kNoBound;
    bestAhead_[static_cast<std::size_t>(t)] = ahead;
  }
}

BotPlanner::Outcome BotPlanner::Simulate(const BotScene& scene, const Move& move) {
  Path path;
  path.x = scene.character.position.x;
  return Run(scene, move, path, 0, nullptr, -FILE_LOCAL::kNoBound);
}

BotPlanner::Outcome BotPlanner::Run(const BotScene& scene, const Move& move, Path path, int done, Path* record,
                                    float beat) {
  const BotCharacter& c = scene.character;
  Outcome out;
  for (int t = done + 1; t <= kHorizonFrames; ++t) {
    // Nothing still ahead on the shared way down is worth more than what was found.
    if (!path.own && bestAhead_[static_cast<std::size_t>(t)] < beat) {
      out.pruned = out.dead = true;
      out.frames = out.ended = t;
      return out;
    }
    const int dir = t == 1 ? c.pendingMove : FILE_LOCAL::PolicyDir(move, t - 1);
    path.prevX = path.x;
    path.x = BotModel::Wrap(path.x + static_cast<float>(dir) * c.sideSpeed * model_.step, scene.view);
    if (!StepVertically(scene, path, t)) {
      out.dead = true;
      out.frames = out.ended = t;
      return out;
    }
    // A ring protects only from the second step after its pick-up on (BotModel::kPickUpTakesEffectAfter).
    const bool mortal = !path.Protected(t) && t > immuneFrames_;
    TakePowerUps(scene, path, t);
    if (Lands(scene, move, path, t, out)) return out;
    if (mortal && MeetsHazard(scene, path, t, out)) return out;
    if (record) record[t] = path;
  }
  out.frames = out.ended = kHorizonFrames;
  out.value = InTheAir(scene, path);
  return out;
}

BotPlanner::Outcome BotPlanner::Branch(const BotScene& scene, const Move& move, float beat) {
  if (inFull_) return Simulate(scene, move);
  // Up to the end of its wait a move goes as letting go does.
  const int wait = move.wait;
  if (move.steer == 0 || move.dir == 0 || letGo_.ended <= wait + 1) {
    if (letGo_.ended <= wait) return letGo_.outcome;
    return Run(scene, move, letGo_.path[static_cast<std::size_t>(wait)], wait, nullptr, beat);
  }
  // Then, while it steers, as holding that way does.
  Trunk* trunk = TrunkFor(scene, wait, move.dir);
  const int shared = wait + 1 + move.steer;
  if (!trunk) return Run(scene, move, letGo_.path[static_cast<std::size_t>(wait)], wait, nullptr, beat);
  if (trunk->ended < shared) return trunk->outcome;
  if (shared > kHorizonFrames) return trunk->outcome;
  return Run(scene, move, trunk->path[static_cast<std::size_t>(shared - 1)], shared - 1, nullptr, beat);
}

BotPlanner::Trunk* BotPlanner::TrunkFor(const BotScene& scene, int wait, int dir) {
  for (Trunk& t : trunks_)
    if (t.used && t.wait == wait && t.dir == dir) return &t;
  Trunk* free = nullptr;
  for (Trunk& t : trunks_)
    if (!t.used) {
      free = &t;
      break;
    }
  if (!free) return nullptr;
  free->used = true;
  free->wait = wait;
  free->dir = dir;
  const Move hold{static_cast<std::int16_t>(wait), kHorizonFrames, static_cast<std::int8_t>(dir)};
  free->path[static_cast<std::size_t>(wait)] = letGo_.path[static_cast<std::size_t>(wait)];
  free->outcome = Run(scene, hold, letGo_.path[static_cast<std::size_t>(wait)], wait, free->path.data(), -FILE_LOCAL::kNoBound);
  free->ended = free->outcome.ended;
  return free;
}

bool BotPlanner::StepVertically(const BotScene& scene, Path& path, int t) const {
  const BotCharacter& c = scene.character;
  const std::size_t step = static_cast<std::size_t>(t);
  if (!path.own) {
    path.prevBottom = y_[step - 1] - c.halfSize.y;
    path.y = y_[step];
    path.hazards = hazardMask_[step];
    path.surfaces = surfaceMask_[step];
    path.powerUps = powerMask_[step];
    return t < fallFrame_;
  }
  const float g = model_.GravityFor(path.vy);
  const float prevVy = path.vy;
  if (path.flightLeft > 0) {
    // A flight taken on the way holds its speed once the game has started it.
    if (t >= path.flightFrom) {
      path.vy = path.flightSpeed;
      path.flightLeft -= model_.step;
    }
  } else {
    path.immune = false;
  }
  if (t <= immuneFrames_) path.immune = true;
  path.vy += g * model_.step;
  path.prevBottom = path.y - c.halfSize.y;
  path.y += path.vy * model_.step;
  const float halfH = scene.view.halfSize.y;
  path.cam = std::max(path.cam, path.y + model_.holdBelowCentre * halfH);
  if (path.y < path.cam - halfH - model_.fallDepth) return false;
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t ns = std::min<std::size_t>(scene.surfaces.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t np = std::min<std::size_t>(scene.powerUps.size(), FILE_LOCAL::kMaxObjects);
  path.hazards = path.Protected(t) ? 0 : (nh >= 64 ? ~0ull : (1ull << nh) - 1);
  path.surfaces = 0;
  if (path.vy <= 0) {
    const float bottom = path.y - c.halfSize.y;
    for (std::size_t i = 0; i < ns; ++i)
      if (model_.LandsOn(path.prevBottom, bottom, prevVy, scene.surfaces[i].top)) path.surfaces |= 1ull << i;
  }
  path.powerUps = np >= 64 ? ~0ull : (1ull << np) - 1;
  return true;
}

void BotPlanner::TakePowerUps(const BotScene& scene, Path& path, int t) const {
  const BotCharacter& c = scene.character;
  for (std::uint64_t bits = path.powerUps & ~path.taken; bits; bits &= bits - 1) {
    int i = __builtin_ctzll(bits);
    const BotPowerUp& p = scene.powerUps[static_cast<std::size_t>(i)];
    float dx = std::max(std::fabs(p.center.x - path.x) - c.halfSize.x, 0.0f);
    float dy = std::max(std::fabs(p.center.y - path.y) - c.halfSize.y, 0.0f);
    // The character's box reaches a skin beyond its outline.
    const float reach = p.radius + kPolygonSkin;
    if (dx * dx + dy * dy >= reach * reach) continue;
    path.taken |= 1ull << i;
    if (!path.own) {
      path.own = true;
      path.vy = vy_[static_cast<std::size_t>(t)];
      path.cam = camY_[static_cast<std::size_t>(t)];
      path.flightLeft = c.flying ? c.flightSecondsLeft - static_cast<float>(t) * model_.step : 0;
      path.flightSpeed = c.flightSpeed;
    }
    // A flight that is blinking out still ends on time.
    const bool ending = c.flightEnding && path.flightLeft > 0;
    switch (p.kind) {
      case BotPowerUpKind::Wings:
        if (!ending) path.flightLeft = p.seconds;
        path.flightSpeed = p.speed;
        path.flightFrom = t + BotModel::kPickUpTakesEffectAfter;
        break;
      case BotPowerUpKind::Immunity:
        // During a flight the ring's look, and with it the immunity, waits
        // for the old trail to die out: counted on only from the ground.
        if (!path.immune && path.flightLeft <= 0 && static_cast<float>(t) * model_.step >= c.trailSeconds) {
          path.immune = true;
          path.immuneFrom = t + BotModel::kPickUpTakesEffectAfter;
        }
        if (!ending) path.flightLeft = p.seconds;
        path.flightSpeed = p.speed;
        path.flightFrom = t + BotModel::kPickUpTakesEffectAfter;
        break;
      case BotPowerUpKind::Boost:
        path.vy = p.speed;
        break;
    }
  }
}

bool BotPlanner::Lands(const BotScene& scene, const Move& move, const Path& path, int t, Outcome& out) {
  const BotCharacter& c = scene.character;
  for (std::uint64_t bits = path.surfaces; bits; bits &= bits - 1) {
    int i = __builtin_ctzll(bits);
    const BotSurface& s = scene.surfaces[static_cast<std::size_t>(i)];
    // Already touching the top when the step begins, the physics finds the
    // contact where the character stands then, before this step's move.
    const float lx = path.prevBottom < s.top + kOneWayTolerance ? path.prevX : path.x;
    const float gap = BotModel::SideGap(s, lx, c.halfSize.x);
    if (gap >= kBoxContactDistance) continue;
    // Only the boxes' skins touch: the physics lands some of these falls and
    // lets others by, so neither is counted on. The path goes on, unless a
    // launch from there would be deadly.
    const bool sure = gap < 0;
    if (!sure && s.kind == BotSurfaceKind::BreakableNoLaunch) continue;
    const int room = s.kind == BotSurfaceKind::BreakableNoLaunch || (path.immune && t <= immuneFrames_)
                         ? kRoomyEscape
                         : CanEscape(scene, i, path.x, t, FILE_LOCAL::PolicyDir(move, t));
    if (!sure && room != kNoEscape) continue;
    out.landed = i;
    out.frames = t;
    out.ended = t;
    if (room == kNoEscape) {
      out.dead = true;
      out.deathHazard = -1;
      out.frames = t + 30;  // the launch that follows dies
      return true;
    }
    out.value = landingValue_[static_cast<std::size_t>(i)] -
                (1 - scene.boldness) * (FILE_LOCAL::kNearCostPerFrame * static_cast<float>(path.near) +
                                        (room == kTightEscape ? FILE_LOCAL::kTightEscapeCost : 0.0f));
    return true;
  }
  return false;
}

bool BotPlanner::MeetsHazard(const BotScene& scene, Path& path, int t, Outcome& out) const {
  bool close = false;
  for (std::uint64_t bits = path.hazards; bits; bits &= bits - 1) {
    int i = __builtin_ctzll(bits);
    // Only a path that comes close can hit.
    if (!HitsHazard(scene, i, {path.x, path.y}, t, FILE_LOCAL::kClearance)) continue;
    if (HitsHazard(scene, i, {path.x, path.y}, t, losing_ ? -FILE_LOCAL::kSureHitInset : 0.0f)) {
      out.dead = true;
      out.deathHazard = i;
      out.frames = out.ended = t;
      return true;
    }
    close = true;
  }
  if (close) ++path.near;
  return false;
}

float BotPlanner::InTheAir(const BotScene& scene, const Path& path) const {
  const float endVy = path.own ? path.vy : vy_[kHorizonFrames];
  const float endY = path.own ? path.y : y_[kHorizonFrames];
  float value = endY + (endVy > 0 ? endVy * endVy / (2 * model_.riseGravity) : -3.0f);
  if (path.own && path.flightLeft > 0) value += path.flightSpeed * path.flightLeft;
  return value - (1 - scene.boldness) * FILE_LOCAL::kNearCostPerFrame * static_cast<float>(path.near);
}

BotPlan BotPlanner::Plan(const BotScene& scene, bool toLose) {
  losing_ = toLose;
  Prepare(scene);
  BotPlan plan;
  float best = -1e30f;
  Move chosen;
  auto take = [&](const Move& m, const Outcome& o, float bonus) {
    if (o.pruned) return;
    float value = (o.dead ? FILE_LOCAL::kDeath + static_cast<float>(o.frames) * 10.0f : o.value) + bonus;
    if (toLose) value = -value;
    // Small preferences: keep the current direction, steer no more than needed.
    int first = FILE_LOCAL::PolicyDir(m, 1);
    if (first == scene.character.pendingMove) value += FILE_LOCAL::kKeepDirection;
    value -= FILE_LOCAL::kSteerCostPerFrame * static_cast<float>(m.steer + m.wait + m.back);
    if (value > best) {
      best = value;
      chosen = m;
      plan.move = first;
      plan.steerDir = m.steer > 0 ? m.dir : 0;
      plan.survivable = !o.dead;
      plan.value = value;
      plan.landingSurface = o.landed;
      plan.frames = o.frames;
      plan.deathHazard = o.dead ? o.deathHazard : -1;
    }
  };
  // A move that cannot come to more than the best so far is given up on
  // (never when playing to lose: there the worst is sought).
  auto beat = [&] { return toLose || inFull_ ? -FILE_LOCAL::kNoBound : best - FILE_LOCAL::kKeepDirection - 1e-3f; };
  // Last frame's choice, one frame on: a plan is followed through unless
  // something better turns up, instead of flipping between two that the
  // coarse set of moves reaches only on alternate frames.
  if (carried_) take(carry_, Simulate(scene, carry_), FILE_LOCAL::kKeepPlanBonus);
  // Letting go, step by step: every move goes its way until it first steers,
  // and every move that steers one way goes the way of holding it until it
  // stops (trunks), so those steps are simulated once.
  for (Trunk& t : trunks_) t.used = false;
  letGo_.path[0] = Path{};
  letGo_.path[0].x = scene.character.position.x;
  letGo_.outcome = Run(scene, moves_[0], letGo_.path[0], 0, letGo_.path.data(), -FILE_LOCAL::kNoBound);
  letGo_.ended = letGo_.outcome.ended;
  take(moves_[0], letGo_.outcome, 0);
  // A move that waits past the end of letting go's path ends the same way,
  // and a hair worse for its steering: not worth simulating.
  for (std::size_t i = 1; i < moves_.size(); ++i)
    if (moves_[i].wait < letGo_.ended) take(moves_[i], Branch(scene, moves_[i], beat()), 0);
  // Two steerings when one does not survive, or when surviving has held the
  // score still for long: the way up may be out to a gap and back.
  if (!plan.survivable || scene.boldness >= 1)
    for (const Move& m : detours_) take(m, Branch(scene, m, beat()), 0);
  carry_ = Advanced(chosen);
  carried_ = true;
  return plan;
}

BotPlan BotPlanner::PlanInFull(const BotScene& scene) {
  inFull_ = true;
  const BotPlan plan = Plan(scene);
  inFull_ = false;
  return plan;
}

void BotPlanner::Reset() { carried_ = false; }

BotPlanner::Move BotPlanner::Advanced(Move m) {
  if (m.wait > 0) --m.wait;
  else if (m.steer > 0) --m.steer;
  else if (m.pause > 0) --m.pause;
  else if (m.back > 0) --m.back;
  return m;
}

}  // namespace updraft
