#pragma once
// The bot's model of the game: how the character, the camera and the
// hazards move from one physics step of 1/60 s to the next, as the planner
// (app/bot/bot_planner.h) simulates them. One physics step per frame,
// integrated as the physics engine does (velocity first, then position):
//  - up and down: the jump controller's two gravities, the rising one while
//    the vertical speed is 0 or more, the falling one below;
//  - side edges: the wrap controller's limits (BotView);
//  - platforms are one-way: the character passes up through them and lands
//    when its feet cross a top from above while the two overlap sideways, as
//    the physics decides it from where each step begins (LandsOn);
//  - the camera follows the character up (held a share of the view's
//    half-height below its centre) and never down; falling too far below the
//    view's bottom edge is death (the remover waits below);
//  - hazards are boxes (turned by their angle) and circles; a moving one goes
//    on with its observed velocity for a while, then is taken to stay, with
//    a margin that grows with the time looked ahead (HazardAt).
// Everything here is inline: the planner calls it in its innermost loops.
#include <algorithm>
#include <cmath>

#include "app/bot/bot_scene.h"
#include "engine/math/portable_math.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft::bot_model {

/// One physics step, seconds.
inline constexpr float kStep = 1.0f / 60.0f;
/// The jump controller's own gravities, as magnitudes (units/s²).
inline constexpr float kRiseGravity = -PlayerAltJumpCtrl::kRisingGravity;
inline constexpr float kFallGravity = -PlayerAltJumpCtrl::kFallingGravity;
/// The character is held this share of the view's half-height below its centre.
inline constexpr float kHoldBelowCentre = 0.2f;
/// Below the view's bottom edge the remover ends the run (units).
inline constexpr float kFallDepth = 3.0f;
/// The physics decides from where a step begins: a body not rising faster
/// than kRisingSpeed (units/s), with its feet no more than kLandTolerance
/// (and half the last step's fall) below a top, is stopped there.
inline constexpr float kRisingSpeed = 0.01f;
inline constexpr float kLandTolerance = 0.02f;
/// The physics rests the character this far above a platform's top (units).
inline constexpr float kRestingGap = 0.01f;
/// Hazards are extrapolated this long (seconds, and the frame it ends on), then taken to stay.
inline constexpr float kExtrapolateSeconds = 1.2f;
inline constexpr int kExtrapolateFrames = 72;
/// Every hazard is taken this much larger (units); a moving one grows by
/// kMovingMarginPerSecond more for each second looked ahead.
inline constexpr float kHazardMargin = 0.06f;
inline constexpr float kMovingMarginPerSecond = 0.25f;
/// A flight a pick-up starts lasts this long, seconds.
inline constexpr float kFlightSeconds = 3.0f;

/// The gravity (signed, units/s²) the controller applies at vertical speed `vy`.
inline float GravityFor(float vy) { return vy < 0 ? -kFallGravity : -kRiseGravity; }

/// Whether feet going from `prevBottom` to `bottom` (at `prevVy` when the step
/// began) come down onto `top`. A rise that tops out a little short of a top
/// lands on it all the same, once it stops rising; a little more short, never.
inline bool LandsOn(float prevBottom, float bottom, float prevVy, float top) {
  if (prevVy > kRisingSpeed) return false;
  const float below = kLandTolerance + 0.5f * std::max(0.0f, -prevVy) * kStep;
  return prevBottom >= top - below && bottom < top + kLandTolerance;
}

/// `x` after the side-edge wrap of `view`.
inline float Wrap(float x, const BotView& view) {
  const float cx = view.center.x;
  if (x > cx + view.wrapLimit) return cx - view.wrapTo;
  if (x < cx - view.wrapLimit) return cx + view.wrapTo;
  return x;
}

/// Half the height and width of the box around `h` (turned boxes included).
inline float HazardHalfHeight(const BotHazard& h) {
  if (h.circle) return h.radius;
  return h.halfSize.x * std::fabs(h.axis.y) + h.halfSize.y * std::fabs(h.axis.x);
}
inline float HazardHalfWidth(const BotHazard& h) {
  if (h.circle) return h.radius;
  return h.halfSize.x * std::fabs(h.axis.x) + h.halfSize.y * std::fabs(h.axis.y);
}

/// Where `h` is `frame` steps from now, and (into `margin` when given) how
/// much larger it is taken there.
inline Vector2 HazardAt(const BotHazard& h, int frame, float* margin) {
  float t = std::min(static_cast<float>(frame) * kStep, kExtrapolateSeconds);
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

/// Whether a box of half extents `half` centred at `at` comes within
/// `margin` of `h` with its centre at `c`.
inline bool Touches(const BotHazard& h, Vector2 c, float margin, Vector2 at, Vector2 half) {
  float dx = c.x - at.x, dy = c.y - at.y;
  if (h.circle) {
    float px = std::clamp(dx, -half.x, half.x), py = std::clamp(dy, -half.y, half.y);
    float ex = dx - px, ey = dy - py;
    float r = h.radius + margin;
    return ex * ex + ey * ey < r * r;
  }
  const Vector2 u = h.axis;
  const Vector2 v{-u.y, u.x};
  const Vector2 e = h.halfSize;
  if (std::fabs(dx) > half.x + e.x * std::fabs(u.x) + e.y * std::fabs(v.x) + margin) return false;
  if (std::fabs(dy) > half.y + e.x * std::fabs(u.y) + e.y * std::fabs(v.y) + margin) return false;
  if (std::fabs(dx * u.x + dy * u.y) > e.x + half.x * std::fabs(u.x) + half.y * std::fabs(u.y) + margin) return false;
  if (std::fabs(dx * v.x + dy * v.y) > e.y + half.x * std::fabs(v.x) + half.y * std::fabs(v.y) + margin) return false;
  return true;
}

}  // namespace updraft::bot_model
