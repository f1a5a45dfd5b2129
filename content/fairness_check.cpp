#include "content/fairness_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/game_tuning.h"

namespace updraft {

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

FairnessRules FairnessRules::Of(const GameTuning& tuning, float fixedDeltaTime) {
  FairnessRules r;
  r.fixedDeltaTime = fixedDeltaTime;
  r.frameStep = tuning.steering.sideSpeed * fixedDeltaTime;
  r.halfWidth = tuning.character.box.x * 0.5f;
  r.height = tuning.character.box.y;
  r.wrapLimit = tuning.steering.WrapLimit();
  r.wrapTo = tuning.steering.WrapTo();
  // A bullet met now was fired when the view was no higher than now (it never
  // comes down), from a shooter below the view's centre plus a quarter view;
  // and the view's centre is at most a half view and the fall to the remover
  // above the character. Shakes and pixel rounding move the view a little
  // either way, at both times.
  constexpr float kViewWobble = 0.5f;
  const float halfView = tuning.framing.viewHalfHeight;
  r.shooterReach = tuning.framing.FollowsDown()
                       ? INFINITY
                       : halfView + tuning.remover.FallDepth(r.height) + halfView * 0.5f + 2 * kViewWobble;
  // Stepped as the physics steps a body: speed first, then place.
  float v = tuning.jump.launchSpeed, y = 0;
  r.launchFeet = {0};
  while (r.launchFeet.size() < 4000) {
    v += tuning.jump.GravityAt(v) * fixedDeltaTime;
    y += v * fixedDeltaTime;
    r.launchFeet.push_back(y);
    r.launchApex = std::max(r.launchApex, y);
    r.mostFallInAFrame = std::max(r.mostFallInAFrame, -v * fixedDeltaTime);
    if (y < -0.5f) break;
  }
  return r;
}

FairnessRules::Span FairnessRules::LandingCentres(float x0, float x1) const {
  return {x0 - (halfWidth - kContactSkin), x1 + (halfWidth - kContactSkin)};
}

FairnessRules::Span FairnessRules::BlockedCentres(float x0, float x1) const {
  return {x0 - halfWidth - kContactSkin, x1 + halfWidth + kContactSkin};
}

bool FairnessRules::InStandingBand(float top, float y0, float y1) const {
  return y0 < top + height + mostFallInAFrame && y1 > top;
}

float FairnessRules::StandingRoom(float x0, float x1, float top, const std::vector<Box>& hazards) const {
  const Span window = LandingCentres(x0, x1);
  std::vector<Span> blocked;
  for (const Box& h : hazards)
    if (InStandingBand(top, h.y0, h.y1)) blocked.push_back(BlockedCentres(h.x0, h.x1));
  return FairnessWidestFree(window.lo, window.hi, std::move(blocked));
}

float FairnessWidestFree(float lo, float hi, std::vector<FairnessRules::Span> blocked) {
  std::sort(blocked.begin(), blocked.end(),
            [](const FairnessRules::Span& a, const FairnessRules::Span& b) { return a.lo < b.lo; });
  float best = 0, at = lo;
  for (const FairnessRules::Span& b : blocked) {
    if (b.hi <= at) continue;
    if (b.lo >= hi) break;
    best = std::max(best, b.lo - at);
    at = std::max(at, b.hi);
  }
  best = std::max(best, hi - at);
  return std::max(0.0f, best);
}

}  // namespace updraft
