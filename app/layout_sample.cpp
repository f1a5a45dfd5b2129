#include "app/layout_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/game_tuning.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A platform is judged once this far below the view's top edge: every
// hazard that could stand on it is in view by then (the objects in view
// reach 2 units past the edge).
constexpr float kJudgeBelowTop = 3.0f;
// Platforms judged are remembered down to this far below the view.
constexpr float kForgetBelow = 12.0f;
// The longest launch looked at, in steps.
constexpr int kMaxSteps = 600;

/// Stretches of [lo, hi] that none of `blocked` (open x intervals) covers.
void FreeStretches(float lo, float hi, std::vector<Vector2>& blocked, std::vector<Vector2>& out) {
  std::sort(blocked.begin(), blocked.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
  float from = lo;
  for (const Vector2& b : blocked) {
    if (b.y <= from) continue;
    if (b.x >= hi) break;
    if (b.x > from) out.push_back({from, b.x});
    from = std::max(from, b.y);
  }
  if (from < hi) out.push_back({from, hi});
}

/// The sideways distance between two x ranges.
float Apart(Vector2 a, Vector2 b) { return std::max({0.0f, b.x - a.y, a.x - b.y}); }

std::string Describe(const ObjectInView& o) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*s at (%.2f, %.2f)", static_cast<int>(o.kind.size()), o.kind.data(),
                static_cast<double>(o.center.x), static_cast<double>(o.center.y));
  return text;
}

}  // namespace FILE_LOCAL
}  // namespace

bool LayoutRules::FromWorld(World& world, LayoutRules& out) {
  GameObject* player = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->playerObj.Get() : nullptr;
  if (!player) return false;
  const auto* box = player->GetComponent<BoxCollider2D>();
  const auto* ctrl = player->GetComponent<PlayerAltJumpCtrl>();
  const auto* area = player->GetComponent<PlayerLevingGameAreaCtrl>();
  if (!box || !ctrl || !area) return false;
  const Vector3 scale = player->transform().lossyScale();
  out.characterBox = {box->size.x * std::fabs(scale.x), box->size.y * std::fabs(scale.y)};
  out.sideSpeed = ctrl->movementSpeed;
  out.step = world.time().fixedDeltaTime();
  out.risingGravity = ctrl->risingGravity;
  out.fallingGravity = ctrl->fallingGravity;
  out.wrapLimit = area->isGameOverOnCollision ? 1e9f : area->wrapLimit();
  out.wrapTo = area->isGameOverOnCollision ? 1e9f : area->wrapTo();
  const GameTuning* tuning = GameTuning::Of(world);
  if (!tuning) return false;
  out.fairness = FairnessRules::Of(*tuning, out.step);
  return true;
}

float LayoutSample::Windows(const ObjectInView& platform, const std::vector<ObjectInView>& hazards,
                            std::vector<Vector2>* windows) const {
  const FairnessRules& rules = rules_.fairness;
  const float top = platform.center.y + platform.size.y * 0.5f;
  const float half = platform.size.x * 0.5f;
  const FairnessRules::Span window = rules.LandingCentres(platform.center.x - half, platform.center.x + half);
  // Every hazard by its box, as the check takes it.
  std::vector<Vector2> blocked;
  for (const ObjectInView& h : hazards) {
    const Vector2 lo = h.center - h.size * 0.5f, hi = h.center + h.size * 0.5f;
    if (!rules.InStandingBand(top, lo.y, hi.y)) continue;
    const FairnessRules::Span b = rules.BlockedCentres(lo.x, hi.x);
    blocked.push_back({b.lo, b.hi});
  }
  std::vector<Vector2> free;
  FILE_LOCAL::FreeStretches(window.lo, window.hi, blocked, free);
  float widest = 0;
  for (const Vector2& w : free) widest = std::max(widest, w.y - w.x);
  if (windows) *windows = std::move(free);
  return widest;
}

bool LayoutSample::Reaches(float fromTop, Vector2 fromWindow, float toTop, Vector2 toWindow, float launchSpeed) const {
  // The launch as the physics steps it: the speed first, then the place.
  float feet = fromTop, vy = launchSpeed;
  int landsAt = 0;
  for (int t = 1; t <= FILE_LOCAL::kMaxSteps; ++t) {
    vy += (vy < 0 ? rules_.fallingGravity : rules_.risingGravity) * rules_.step;
    const float before = feet;
    feet += vy * rules_.step;
    if (vy <= 0 && before >= toTop && feet < toTop) {
      landsAt = t;
      break;
    }
    if (vy < 0 && feet < toTop) break;
  }
  if (landsAt == 0) return false;
  // A steering choice reaches the physics a step late.
  const float across = static_cast<float>(landsAt - 1) * rules_.SideStep();
  float apart = FILE_LOCAL::Apart(fromWindow, toWindow);
  // Or round through the side edges: the wrap jumps limit + to at once.
  const float period = rules_.wrapLimit + rules_.wrapTo;
  if (period < 1e8f) {
    apart = std::min(apart, FILE_LOCAL::Apart(fromWindow, {toWindow.x + period, toWindow.y + period}));
    apart = std::min(apart, FILE_LOCAL::Apart(fromWindow, {toWindow.x - period, toWindow.y - period}));
  }
  return apart <= across;
}

void LayoutSample::Frame(const std::vector<ObjectInView>& objects, Vector2 camera, float viewHalfHeight, float playerY,
                         bool flying) {
  if (flying && !wasFlying_) flightFrom_ = playerY;
  if (!flying && wasFlying_) flights_.push_back({flightFrom_, playerY});
  wasFlying_ = flying;
  still_.clear();
  for (const ObjectInView& o : objects)
    if (o.deadly && !o.moves && o.state == ObjectInView::State::kSolid) still_.push_back(o);
  judged_.erase(std::remove_if(judged_.begin(), judged_.end(),
                               [&](Vector2 c) { return c.y < camera.y - viewHalfHeight - FILE_LOCAL::kForgetBelow; }),
                judged_.end());
  for (const ObjectInView& o : objects) {
    if (!o.launches || o.state != ObjectInView::State::kSolid) continue;
    if (o.center.y > camera.y + viewHalfHeight - FILE_LOCAL::kJudgeBelowTop) continue;
    const bool seen = std::any_of(judged_.begin(), judged_.end(), [&](Vector2 c) {
      return std::fabs(c.x - o.center.x) + std::fabs(c.y - o.center.y) < 1e-3f;
    });
    if (seen) continue;
    judged_.push_back(o.center);
    Judge(o);
  }
}

void LayoutSample::Judge(const ObjectInView& platform) {
  ++platforms_;
  std::vector<Vector2> windows;
  const float widest = Windows(platform, still_, &windows);
  if (widest > 0) narrowest_ = narrowest_ > 0 ? std::min(narrowest_, widest) : widest;
  if (widest > 0 && rules_.fairness.RoomEnough(widest)) {
    usable_.push_back({platform.center.y + platform.size.y * 0.5f, platform.launchSpeed, platform.center, std::move(windows)});
    return;
  }
  LayoutFinding f;
  f.kind = widest > 0 ? LayoutFinding::Kind::kNarrow : LayoutFinding::Kind::kNoRoom;
  f.at = platform.center;
  f.width = widest;
  f.what = FILE_LOCAL::Describe(platform) + " under";
  // The hazards that stand on it.
  const float top = platform.center.y + platform.size.y * 0.5f;
  for (const ObjectInView& h : still_) {
    if (h.center.y - h.size.y * 0.5f >= top + rules_.characterBox.y || h.center.y + h.size.y * 0.5f <= top) continue;
    if (std::fabs(h.center.x - platform.center.x) > (h.size.x + platform.size.x) * 0.5f + rules_.characterBox.x) continue;
    f.what += " " + FILE_LOCAL::Describe(h);
  }
  (widest > 0 ? narrow_ : noRoom_) += 1;
  Note(f);
}

void LayoutSample::Note(const LayoutFinding& f) {
  if (examples_.size() < kExamples) examples_.push_back(f);
}

bool LayoutSample::CrossedInFlight(float from, float to) const {
  for (const Vector2& span : flights_)
    if (span.x < to && span.y > from) return true;
  return false;
}

void LayoutSample::EndClimb() {
  if (wasFlying_) flights_.push_back({flightFrom_, 1e9f});
  wasFlying_ = false;
  std::sort(usable_.begin(), usable_.end(), [](const Usable& a, const Usable& b) { return a.top < b.top; });
  const std::size_t n = usable_.size();
  std::vector<char> reached(n, 0);
  std::vector<std::size_t> work;
  // Whether a launch off `from` comes down onto `to` from some window to some window.
  auto reaches = [&](const Usable& from, const Usable& to) {
    for (const Vector2& a : from.windows)
      for (const Vector2& b : to.windows)
        if (Reaches(from.top, a, to.top, b, from.launchSpeed)) return true;
    return false;
  };
  std::size_t highest = 0;
  for (std::size_t seed = 0; seed < n;) {
    reached[seed] = 1;
    work.assign(1, seed);
    highest = std::max(highest, seed);
    while (!work.empty()) {
      const std::size_t j = work.back();
      work.pop_back();
      const Usable& from = usable_[j];
      // Nothing more than a launch's rise above, nor far below, can be a next step.
      const float rise = from.launchSpeed * from.launchSpeed / (-2 * rules_.risingGravity);
      for (std::size_t i = 0; i < n; ++i) {
        if (reached[i] || usable_[i].top > from.top + rise || usable_[i].top < from.top - 2 * rise) continue;
        if (!reaches(from, usable_[i])) continue;
        reached[i] = 1;
        work.push_back(i);
        highest = std::max(highest, i);
      }
    }
    // The climb stops at the highest platform it reached: a gap, when there is more above.
    std::size_t next = highest + 1;
    while (next < n && reached[next]) ++next;
    if (next >= n) break;
    const Usable& below = usable_[highest];
    const Usable& above = usable_[next];
    LayoutFinding f;
    f.kind = LayoutFinding::Kind::kOutOfReach;
    f.at = above.center;
    f.rise = above.top - below.top;
    f.across = 1e9f;
    for (const Vector2& a : below.windows)
      for (const Vector2& b : above.windows) f.across = std::min(f.across, FILE_LOCAL::Apart(a, b));
    char text[96];
    std::snprintf(text, sizeof text, "the highest platform reached is at (%.2f, %.2f)", static_cast<double>(below.center.x),
                  static_cast<double>(below.center.y));
    f.what = text;
    if (CrossedInFlight(below.top, above.top)) {
      ++crossedInFlight_;
    } else {
      ++outOfReach_;
      Note(f);
    }
    seed = next;
  }
  usable_.clear();
  judged_.clear();
  flights_.clear();
}

}  // namespace updraft
