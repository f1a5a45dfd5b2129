#include "app/bot_planner.h"

#include <algorithm>
#include <cmath>

#include "engine/math/portable_math.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The jump controller's own gravities, as magnitudes.
constexpr float kRiseGravity = -PlayerAltJumpCtrl::kRisingGravity;
constexpr float kFallGravity = -PlayerAltJumpCtrl::kFallingGravity;
// The character is held this share of the view's half-height below its centre.
constexpr float kHoldBelowCentre = 0.2f;
// Below the view's bottom edge the remover ends the run.
constexpr float kFallDepth = 3.0f;
// Hazards are extrapolated this long, then taken to stay.
constexpr float kExtrapolateSeconds = 1.2f;
// The frame from which an extrapolated hazard stays where it is.
constexpr int kExtrapolateFrames = 72;
constexpr float kHazardMargin = 0.06f;
constexpr float kMovingMarginPerSecond = 0.25f;
// A path closer than this to a hazard costs a little per frame.
constexpr float kClearance = 0.3f;
constexpr float kNearCostPerFrame = 0.04f;
constexpr float kDeath = -10000.0f;
constexpr int kMaxObjects = 64;
// The longest wait of a move that then holds one way to the end.
constexpr std::int16_t kHoldWaitMax = 120;
// The physics decides from where a step begins: a body not rising faster
// than this, with its feet no more than the tolerance (and half the last
// step's fall) below a top, is stopped there.
constexpr float kRisingSpeed = 0.01f;
constexpr float kLandTolerance = 0.02f;
// A way out after a landing must clear hazards by this much: a close one is not counted on.
constexpr float kEscapeMargin = 0.3f;
// Following last frame's plan is worth this much over an equal new one.
constexpr float kKeepPlanBonus = 0.05f;
// A way out that only just clears must still clear by this: the physics
// counts shapes this close as touching.
constexpr float kTightEscapeMargin = 0.03f;
// Playing to lose, a hit counts only this far inside the margin: a path
// that merely grazes it is no death, and chosen as one it never ends the run.
constexpr float kSureHitInset = kHazardMargin + 0.02f;
// The physics rests the character this far above a platform's top.
constexpr float kRestingGap = 0.01f;
// A landing whose only way out clears a hazard by less than that is worth this much less.
constexpr float kTightEscapeCost = 2.0f;

float GravityFor(float vy) { return vy < 0 ? -kFallGravity : -kRiseGravity; }

// Whether feet going from `prevBottom` to `bottom` (at `prevVy` when the step
// began) come down onto `top`. A rise that tops out a little short of a top
// lands on it all the same, once it stops rising; a little more short, never.
bool LandsOn(float prevBottom, float bottom, float prevVy, float top) {
  if (prevVy > kRisingSpeed) return false;
  const float below = kLandTolerance + 0.5f * std::max(0.0f, -prevVy) * BotPlanner::kStep;
  return prevBottom >= top - below && bottom < top + kLandTolerance;
}

float Wrap(float x, const BotView& view) {
  const float cx = view.center.x;
  if (x > cx + view.wrapLimit) return cx - view.wrapTo;
  if (x < cx - view.wrapLimit) return cx + view.wrapTo;
  return x;
}

float HazardHalfHeight(const BotHazard& h) {
  if (h.circle) return h.radius;
  return h.halfSize.x * std::fabs(h.axis.y) + h.halfSize.y * std::fabs(h.axis.x);
}

Vector2 HazardAt(const BotHazard& h, int frame, float* margin) {
  float t = std::min(static_cast<float>(frame) * BotPlanner::kStep, kExtrapolateSeconds);
  bool moving = std::fabs(h.velocity.x) + std::fabs(h.velocity.y) > 0.05f;
  if (margin) *margin = kHazardMargin + (moving ? kMovingMarginPerSecond * t : 0.0f);
  if (!moving) return h.center;
  float speed = mathf::Hypot(h.velocity.x, h.velocity.y);
  float go = std::min(speed * t, h.travel) / speed;
  float x = h.center.x + h.velocity.x * go;
  // Turn back at the ends of the beat.
  const float span = h.maxX - h.minX;
  if (span > 0 && span < 1e8f) {
    float u = std::fmod(x - h.minX, 2 * span);
    if (u < 0) u += 2 * span;
    x = h.minX + (u <= span ? u : 2 * span - u);
  }
  return {x, h.center.y + h.velocity.y * go};
}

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

BotPlanner::BotPlanner() {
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
  hazardAt_.resize((FILE_LOCAL::kExtrapolateFrames + 1) * FILE_LOCAL::kMaxObjects);
  hazardMarginAt_.resize((FILE_LOCAL::kExtrapolateFrames + 1) * FILE_LOCAL::kMaxObjects);
  escapeMask_.resize(n);
  landingValue_.reserve(FILE_LOCAL::kMaxObjects);
  escapes_.reserve(512);
}

bool BotPlanner::HitsHazard(const BotScene& scene, int index, Vector2 at, int frame, float extra) const {
  const BotHazard& h = scene.hazards[static_cast<std::size_t>(index)];
  const std::size_t k = static_cast<std::size_t>(std::min(frame, FILE_LOCAL::kExtrapolateFrames)) * FILE_LOCAL::kMaxObjects +
                          static_cast<std::size_t>(index);
  const Vector2 c = hazardAt_[k];
  const float margin = hazardMarginAt_[k] + extra;
  const Vector2 hc = scene.character.halfSize;
  float dx = c.x - at.x, dy = c.y - at.y;
  if (h.circle) {
    float px = std::clamp(dx, -hc.x, hc.x), py = std::clamp(dy, -hc.y, hc.y);
    float ex = dx - px, ey = dy - py;
    float r = h.radius + margin;
    return ex * ex + ey * ey < r * r;
  }
  const Vector2 u = h.axis;
  const Vector2 v{-u.y, u.x};
  const Vector2 e = h.halfSize;
  if (std::fabs(dx) > hc.x + e.x * std::fabs(u.x) + e.y * std::fabs(v.x) + margin) return false;
  if (std::fabs(dy) > hc.y + e.x * std::fabs(u.y) + e.y * std::fabs(v.y) + margin) return false;
  if (std::fabs(dx * u.x + dy * u.y) > e.x + hc.x * std::fabs(u.x) + hc.y * std::fabs(u.y) + margin) return false;
  if (std::fabs(dx * v.x + dy * v.y) > e.y + hc.x * std::fabs(v.x) + hc.y * std::fabs(v.y) + margin) return false;
  return true;
}

float BotPlanner::LandingValue(const BotScene& scene, int index) const {
  const BotSurface& s = scene.surfaces[static_cast<std::size_t>(index)];
  const float hc = scene.character.halfSize.y;
  if (s.kind == BotSurfaceKind::BreakableNoLaunch) return s.top - 40.0f;
  const float rise = s.launchSpeed * s.launchSpeed / (2 * FILE_LOCAL::kRiseGravity);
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
    float hh = FILE_LOCAL::HazardHalfHeight(h);
    float hw = h.circle ? h.radius : h.halfSize.x * std::fabs(h.axis.x) + h.halfSize.y * std::fabs(h.axis.y);
    if (h.center.y + hh < s.top || h.center.y - hh > s.top + hc * 2 + rise) continue;
    if (std::fabs(h.center.x - s.center.x) > hw + s.halfWidth) continue;
    value -= 1.0f - scene.boldness;
  }
  return value;
}

int BotPlanner::CanEscape(const BotScene& scene, int surface, float x, int frame, int firstDir) {
  // Finer than a frame's sideways step: two landings a step apart may fare differently.
  const int xKey = static_cast<int>(std::lround(x * 64));
  const int frameKey = frame / 4;
  for (const Escape& e : escapes_)
    if (e.surface == surface && e.x == xKey && e.frame == frameKey && e.firstDir == firstDir) return e.room;
  const BotSurface& s = scene.surfaces[static_cast<std::size_t>(surface)];
  const BotCharacter& c = scene.character;
  // The rise and the start of the fall: long enough to get clear of what stands above.
  const int frames = std::min(static_cast<int>(s.launchSpeed / FILE_LOCAL::kRiseGravity / kStep) + 20, kHorizonFrames);
  // Straight up first, then sideways, at once or after clearing what is just above.
  static constexpr std::int16_t kSteers[] = {6, 12, 20, 30, 45};
  static constexpr std::int16_t kWaits[] = {0, 6, 12};
  // The launch's height at each step is the same for every way out: which
  // hazards each step can meet is worked out once.
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  int last = 0;
  {
    float y = s.top + c.halfSize.y + FILE_LOCAL::kRestingGap, vy = s.launchSpeed;
    for (int t = 1; t <= frames; ++t) {
      vy += FILE_LOCAL::GravityFor(vy) * kStep;
      y += vy * kStep;
      std::uint64_t mask = 0;
      for (std::size_t i = 0; i < nh; ++i) {
        const BotHazard& h = scene.hazards[i];
        if (std::fabs(h.center.y - y) <= FILE_LOCAL::HazardHalfHeight(h) + c.halfSize.y + 4.0f) mask |= 1ull << i;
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
        px = FILE_LOCAL::Wrap(px + static_cast<float>(d) * c.sideSpeed * kStep, scene.view);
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
  if (escapes_.size() < escapes_.capacity()) escapes_.push_back({surface, xKey, frameKey, firstDir, room});
  return room;
}

void BotPlanner::Prepare(const BotScene& scene) {
  const BotCharacter& c = scene.character;
  const float halfH = scene.view.halfSize.y;
  float y = c.position.y, vy = c.velocity.y;
  float cam = scene.view.center.y;
  float flightLeft = c.flying ? c.flightSecondsLeft : 0;
  immuneFrames_ = c.immune ? static_cast<int>(c.flightSecondsLeft / kStep) : 0;
  y_[0] = y;
  vy_[0] = vy;
  camY_[0] = cam;
  fallFrame_ = kHorizonFrames + 1;
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t ns = std::min<std::size_t>(scene.surfaces.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t np = std::min<std::size_t>(scene.powerUps.size(), FILE_LOCAL::kMaxObjects);
  for (int t = 1; t <= kHorizonFrames; ++t) {
    float g = FILE_LOCAL::GravityFor(vy);
    const float prevVy = vy;
    if (flightLeft > 0) {
      vy = c.flightSpeed;
      flightLeft -= kStep;
    }
    vy += g * kStep;
    float prevBottom = y - c.halfSize.y;
    y += vy * kStep;
    float bottom = y - c.halfSize.y;
    cam = std::max(cam, y + FILE_LOCAL::kHoldBelowCentre * halfH);
    y_[t] = y;
    vy_[t] = vy;
    camY_[t] = cam;
    std::uint64_t hm = 0, sm = 0, pm = 0;
    if (t > immuneFrames_)
      for (std::size_t i = 0; i < nh; ++i) {
        const BotHazard& h = scene.hazards[i];
        float margin = 0;
        Vector2 at = FILE_LOCAL::HazardAt(h, t, &margin);
        if (std::fabs(at.y - y) <= FILE_LOCAL::HazardHalfHeight(h) + c.halfSize.y + margin + FILE_LOCAL::kClearance) hm |= 1ull << i;
      }
    if (vy <= 0)
      for (std::size_t i = 0; i < ns; ++i) {
        float top = scene.surfaces[i].top;
        if (FILE_LOCAL::LandsOn(prevBottom, bottom, prevVy, top)) sm |= 1ull << i;
      }
    for (std::size_t i = 0; i < np; ++i)
      if (std::fabs(scene.powerUps[i].center.y - y) < scene.powerUps[i].radius + c.halfSize.y) pm |= 1ull << i;
    hazardMask_[static_cast<std::size_t>(t)] = hm;
    surfaceMask_[static_cast<std::size_t>(t)] = sm;
    powerMask_[static_cast<std::size_t>(t)] = pm;
    if (y < cam - halfH - FILE_LOCAL::kFallDepth && fallFrame_ > kHorizonFrames) fallFrame_ = t;
  }
  // Where each hazard is at each step: the same for every move.
  for (int t = 0; t <= FILE_LOCAL::kExtrapolateFrames; ++t)
    for (std::size_t i = 0; i < nh; ++i) {
      const std::size_t k = static_cast<std::size_t>(t) * FILE_LOCAL::kMaxObjects + i;
      hazardAt_[k] = FILE_LOCAL::HazardAt(scene.hazards[i], t, &hazardMarginAt_[k]);
    }
  escapes_.clear();
  landingValue_.clear();
  for (std::size_t i = 0; i < ns; ++i) landingValue_.push_back(LandingValue(scene, static_cast<int>(i)));
}

BotPlanner::Outcome BotPlanner::Simulate(const BotScene& scene, const Move& move) {
  const BotCharacter& c = scene.character;
  const float halfH = scene.view.halfSize.y;
  Outcome out;
  float x = c.position.x;
  // After a pick-up the path leaves the shared one: this move's own state.
  bool own = false;
  float y = 0, vy = 0, cam = 0, flightLeft = 0, flightSpeed = 0;
  bool immune = false;
  std::uint64_t taken = 0;
  int near = 0;
  const std::size_t nh = std::min<std::size_t>(scene.hazards.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t ns = std::min<std::size_t>(scene.surfaces.size(), FILE_LOCAL::kMaxObjects);
  const std::size_t np = std::min<std::size_t>(scene.powerUps.size(), FILE_LOCAL::kMaxObjects);
  for (int t = 1; t <= kHorizonFrames; ++t) {
    int dir = t == 1 ? c.pendingMove : FILE_LOCAL::PolicyDir(move, t - 1);
    const float prevX = x;
    x = FILE_LOCAL::Wrap(x + static_cast<float>(dir) * c.sideSpeed * kStep, scene.view);
    std::uint64_t hm, sm, pm;
    float prevBottom = 0;
    if (!own) {
      prevBottom = y_[static_cast<std::size_t>(t - 1)] - c.halfSize.y;
      y = y_[static_cast<std::size_t>(t)];
      hm = hazardMask_[static_cast<std::size_t>(t)];
      sm = surfaceMask_[static_cast<std::size_t>(t)];
      pm = powerMask_[static_cast<std::size_t>(t)];
      if (t >= fallFrame_) {
        out.dead = true;
        out.frames = out.ended = t;
        return out;
      }
    } else {
      float g = FILE_LOCAL::GravityFor(vy);
      const float prevVy = vy;
      if (flightLeft > 0) {
        vy = flightSpeed;
        flightLeft -= kStep;
      } else {
        immune = false;
      }
      if (t <= immuneFrames_) immune = true;
      vy += g * kStep;
      prevBottom = y - c.halfSize.y;
      y += vy * kStep;
      cam = std::max(cam, y + FILE_LOCAL::kHoldBelowCentre * halfH);
      if (y < cam - halfH - FILE_LOCAL::kFallDepth) {
        out.dead = true;
        out.frames = out.ended = t;
        return out;
      }
      hm = immune ? 0 : (nh >= 64 ? ~0ull : (1ull << nh) - 1);
      sm = 0;
      if (vy <= 0) {
        float bottom = y - c.halfSize.y;
        for (std::size_t i = 0; i < ns; ++i) {
          float top = scene.surfaces[i].top;
          if (FILE_LOCAL::LandsOn(prevBottom, bottom, prevVy, top)) sm |= 1ull << i;
        }
      }
      pm = np >= 64 ? ~0ull : (1ull << np) - 1;
    }
    // A pick-up protects from the next step on: in its own step a hazard still kills.
    const bool mortal = !immune && t > immuneFrames_;
    pm &= ~taken;
    for (std::uint64_t bits = pm; bits; bits &= bits - 1) {
      int i = __builtin_ctzll(bits);
      const BotPowerUp& p = scene.powerUps[static_cast<std::size_t>(i)];
      float dx = std::max(std::fabs(p.center.x - x) - c.halfSize.x, 0.0f);
      float dy = std::max(std::fabs(p.center.y - y) - c.halfSize.y, 0.0f);
      if (dx * dx + dy * dy >= p.radius * p.radius) continue;
      taken |= 1ull << i;
      if (!own) {
        own = true;
        vy = vy_[static_cast<std::size_t>(t)];
        cam = camY_[static_cast<std::size_t>(t)];
        flightLeft = c.flying ? c.flightSecondsLeft - static_cast<float>(t) * kStep : 0;
        flightSpeed = c.flightSpeed;
      }
      // A flight that is blinking out still ends on time.
      const bool ending = c.flightEnding && flightLeft > 0;
      switch (p.kind) {
        case BotPowerUpKind::Wings:
          if (!ending) flightLeft = 3.0f;
          flightSpeed = p.speed;
          break;
        case BotPowerUpKind::Immunity:
          // During a flight the ring's look, and with it the immunity, waits
          // for the old trail to die out: counted on only from the ground.
          immune = immune || (flightLeft <= 0 && static_cast<float>(t) * kStep >= c.trailSeconds);
          if (!ending) flightLeft = 3.0f;
          flightSpeed = p.speed;
          break;
        case BotPowerUpKind::Boost:
          vy = p.speed;
          break;
      }
    }
    for (std::uint64_t bits = sm; bits; bits &= bits - 1) {
      int i = __builtin_ctzll(bits);
      const BotSurface& s = scene.surfaces[static_cast<std::size_t>(i)];
      // Already touching the top when the step begins, the physics finds the
      // contact where the character stands then, before this step's move.
      const float lx = prevBottom < s.top + FILE_LOCAL::kLandTolerance ? prevX : x;
      if (std::fabs(s.center.x - lx) >= s.halfWidth + c.halfSize.x) continue;
      out.landed = i;
      out.frames = t;
      const int room = s.kind == BotSurfaceKind::BreakableNoLaunch || (immune && t <= immuneFrames_)
                           ? kRoomyEscape
                           : CanEscape(scene, i, x, t, FILE_LOCAL::PolicyDir(move, t));
      if (room == kNoEscape) {
        out.dead = true;
        out.deathHazard = -1;
        out.frames = t + 30;  // the launch that follows dies
        out.ended = t;
        return out;
      }
      out.ended = t;
      out.value = landingValue_[static_cast<std::size_t>(i)] -
                  (1 - scene.boldness) * (FILE_LOCAL::kNearCostPerFrame * static_cast<float>(near) +
                                          (room == kTightEscape ? FILE_LOCAL::kTightEscapeCost : 0.0f));
      return out;
    }
    if (mortal) {
      bool close = false;
      for (std::uint64_t bits = hm; bits; bits &= bits - 1) {
        int i = __builtin_ctzll(bits);
        // Only a path that comes close can hit.
        if (!HitsHazard(scene, i, {x, y}, t, FILE_LOCAL::kClearance)) continue;
        if (HitsHazard(scene, i, {x, y}, t, losing_ ? -FILE_LOCAL::kSureHitInset : 0.0f)) {
          out.dead = true;
          out.deathHazard = i;
          out.frames = out.ended = t;
          return out;
        }
        close = true;
      }
      if (close) ++near;
    }
  }
  // Still in the air at the end of the horizon.
  float endVy = own ? vy : vy_[kHorizonFrames];
  float endY = own ? y : y_[kHorizonFrames];
  float value = endY + (endVy > 0 ? endVy * endVy / (2 * FILE_LOCAL::kRiseGravity) : -3.0f);
  if (own && flightLeft > 0) value += flightSpeed * flightLeft;
  out.frames = out.ended = kHorizonFrames;
  out.value = value - (1 - scene.boldness) * FILE_LOCAL::kNearCostPerFrame * static_cast<float>(near);
  return out;
}

BotPlan BotPlanner::Plan(const BotScene& scene, bool toLose) {
  losing_ = toLose;
  Prepare(scene);
  BotPlan plan;
  float best = -1e30f;
  Move chosen;
  auto consider = [&](const Move& m, float bonus) {
    const Outcome o = Simulate(scene, m);
    float value = (o.dead ? FILE_LOCAL::kDeath + static_cast<float>(o.frames) * 10.0f : o.value) + bonus;
    if (toLose) value = -value;
    // Small preferences: keep the current direction, steer no more than needed.
    int first = FILE_LOCAL::PolicyDir(m, 1);
    if (first == scene.character.pendingMove) value += 0.01f;
    value -= 0.0005f * static_cast<float>(m.steer + m.wait + m.back);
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
    return o;
  };
  // Last frame's choice, one frame on: a plan is followed through unless
  // something better turns up, instead of flipping between two that the
  // coarse set of moves reaches only on alternate frames.
  if (carried_) consider(carry_, FILE_LOCAL::kKeepPlanBonus);
  // A move that waits past the end of letting go's path ends the same way,
  // and a hair worse for its steering: not worth simulating.
  const int stillEnds = consider(moves_[0], 0).ended;
  for (std::size_t i = 1; i < moves_.size(); ++i)
    if (moves_[i].wait < stillEnds) consider(moves_[i], 0);
  if (!plan.survivable)
    for (const Move& m : detours_) consider(m, 0);
  carry_ = Advanced(chosen);
  carried_ = true;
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
