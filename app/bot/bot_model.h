#pragma once
// The bot's model of the game: how the character, the camera and the
// hazards move from one physics step to the next, as the planner
// (app/bot/bot_planner.h) simulates them. Every tuned number comes from the
// game's tuning record (BotModel::From); the physics' own rules from the
// engine. One physics step per frame, integrated as the physics engine does
// (velocity first, then position):
//  - up and down: the jump controller's two gravities, the rising one while
//    the vertical speed is 0 or more, the falling one below;
//  - side edges: the wrap controller's limits (BotView);
//  - platforms are one-way: the character passes up through them and lands
//    when its feet cross a top from above while the two overlap sideways,
//    as the physics decides it from where each step begins (LandsOn,
//    SideGap); where only the boxes' skins touch, it may or may not land;
//  - the camera follows the character up (held where the framing holds it)
//    and never down; falling onto the remover below the view is death;
//  - hazards are boxes (turned by their angle) and circles; a moving one goes
//    on as it was seen moving for a while, then is taken to stay, with a
//    margin that grows with the time looked ahead (HazardPath). An easing
//    patrol closes a share of its way to its point each step and turns there.
// Everything here is inline: the planner calls it in its innermost loops.
#include <algorithm>
#include <cmath>

#include "app/bot/bot_scene.h"
#include "content/game_tuning.h"
#include "engine/math/portable_math.h"
#include "engine/physics/collider_2d.h"

namespace updraft {

struct BotModel {
  /// One physics step, seconds.
  float step = 1.0f / 60.0f;
  /// The jump controller's gravities, as magnitudes (units/s²).
  float riseGravity = 0;
  float fallGravity = 0;
  /// The character is held this share of the view's half-height below its centre.
  float holdBelowCentre = 0;
  /// Below the view's bottom edge the remover ends the run (units).
  float fallDepth = 0;

  /// Hazards are extrapolated this long (steps), then taken to stay.
  static constexpr int kExtrapolateFrames = 72;
  /// Every hazard is taken this much larger (units); a moving one grows by
  /// kMovingMarginPerSecond more for each second looked ahead.
  static constexpr float kHazardMargin = 0.06f;
  static constexpr float kMovingMarginPerSecond = 0.25f;
  /// A flight's pick-up met at the end of step t is found by the physics at
  /// the start of step t + 1, and the controller starts the flight (its
  /// speed, a ring's immunity) in the frame after: step t + 1 still moves as
  /// before and hits what it sweeps into (the physics stops a body at the
  /// first touch within a step). The flight counts from step t + 2 on.
  static constexpr int kPickUpTakesEffectAfter = 2;
  /// The physics rests the character about this far above a platform's top (units).
  static constexpr float kRestingGap = 0.01f;

  /// The model of the game `tuning` describes, stepped every `step` seconds.
  static BotModel From(const GameTuning& tuning, float step) {
    BotModel m;
    m.step = step;
    m.riseGravity = -tuning.jump.risingGravity;
    m.fallGravity = -tuning.jump.fallingGravity;
    m.holdBelowCentre = tuning.framing.HoldBelowCentre();
    m.fallDepth = tuning.remover.FallDepth(tuning.character.box.y);
    return m;
  }

  /// Steps from now through which `c` passes through hazards, as far as the
  /// screen tells the end of its immune flight.
  int ImmuneSteps(const BotCharacter& c) const { return c.immune ? static_cast<int>(c.flightSecondsLeft / step) : 0; }

  /// The gravity (signed, units/s²) the controller applies at vertical speed `vy`.
  float GravityFor(float vy) const { return vy < 0 ? -fallGravity : -riseGravity; }
  /// How high a rise at `speed` goes (units).
  float Rise(float speed) const { return speed * speed / (2 * riseGravity); }

  /// Whether feet going from `prevBottom` to `bottom` (at `prevVy` when the step
  /// began) come down onto `top`. A rise that tops out a little short of a top
  /// lands on it all the same, once it stops rising; a little more short, never.
  bool LandsOn(float prevBottom, float bottom, float prevVy, float top) const {
    if (prevVy > kOneWayRisingSpeed) return false;
    const float below = kOneWayTolerance + 0.5f * std::max(0.0f, -prevVy) * step;
    return prevBottom >= top - below && bottom < top + kOneWayTolerance;
  }
  /// How far apart sideways a character of half width `halfWidth` centred
  /// at `x` and `s` are (negative: they overlap). The physics lands an
  /// overlap; a gap under kBoxContactDistance (the boxes' skins touch) it
  /// lands or not, depending on how deep into the top the step ends.
  static float SideGap(const BotSurface& s, float x, float halfWidth) {
    return std::fabs(s.center.x - x) - s.halfWidth - halfWidth;
  }

  /// `x` after the side-edge wrap of `view`.
  static float Wrap(float x, const BotView& view) {
    const float cx = view.center.x;
    if (x > cx + view.wrapLimit) return cx - view.wrapTo;
    if (x < cx - view.wrapLimit) return cx + view.wrapTo;
    return x;
  }

  /// Where `h` is at each of the steps 0 to `frames` from now (no further
  /// than kExtrapolateFrames), into `at`, and how much larger it is taken
  /// there, into `margin`.
  void HazardPath(const BotHazard& h, int frames, Vector2* at, float* margin) const {
    frames = std::min(frames, kExtrapolateFrames);
    if (h.easePerStep > 0) {
      EasingPath(h, frames, at, margin);
      return;
    }
    for (int t = 0; t <= frames; ++t) at[t] = HazardAt(h, t, &margin[t]);
  }

  /// Where `h` is `frame` steps from now, and (into `margin` when given) how
  /// much larger it is taken there.
  Vector2 HazardAt(const BotHazard& h, int frame, float* margin) const {
    const int frames = std::min(frame, kExtrapolateFrames);
    if (h.easePerStep > 0) {
      Vector2 at[kExtrapolateFrames + 1];
      float m[kExtrapolateFrames + 1];
      EasingPath(h, frames, at, m);
      if (margin) *margin = m[frames];
      return at[frames];
    }
    const float t = static_cast<float>(frames) * step;
    const bool moving = std::fabs(h.velocity.x) + std::fabs(h.velocity.y) > 0.05f;
    if (margin) *margin = kHazardMargin + (moving ? kMovingMarginPerSecond * t : 0.0f);
    if (!moving) return h.center;
    const float speed = mathf::Hypot(h.velocity.x, h.velocity.y);
    const float go = std::min(speed * t, h.travel) / speed;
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
  static bool Touches(const BotHazard& h, Vector2 c, float margin, Vector2 at, Vector2 half) {
    const float dx = c.x - at.x, dy = c.y - at.y;
    if (h.circle) {
      const float px = std::clamp(dx, -half.x, half.x), py = std::clamp(dy, -half.y, half.y);
      const float ex = dx - px, ey = dy - py;
      const float r = h.radius + margin;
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

  /// Half the height and width of the box around `h` (turned boxes included).
  static float HazardHalfHeight(const BotHazard& h) {
    if (h.circle) return h.radius;
    return h.halfSize.x * std::fabs(h.axis.y) + h.halfSize.y * std::fabs(h.axis.x);
  }
  static float HazardHalfWidth(const BotHazard& h) {
    if (h.circle) return h.radius;
    return h.halfSize.x * std::fabs(h.axis.x) + h.halfSize.y * std::fabs(h.axis.y);
  }

 private:
  // The patrol moves in the frame's update, after the physics step: the
  // step `t` meets it where `t - 1` updates have left it.
  void EasingPath(const BotHazard& h, int frames, Vector2* at, float* margin) const {
    float x = h.center.x, towards = h.towardsX, other = h.otherX;
    for (int t = 0; t <= frames; ++t) {
      at[t] = {x, h.center.y};
      margin[t] = kHazardMargin + kMovingMarginPerSecond * static_cast<float>(t) * step;
      if (t == 0) continue;
      if (std::fabs(x - towards) < h.turnDistance) std::swap(towards, other);
      x += (towards - x) * h.easePerStep;
    }
  }
};

}  // namespace updraft
