// The play sample of the levels' fairness: its three findings on small
// layouts, and the objects in view on the shipped game, as it reads them.
#include "app/layout_sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/objects_in_view.h"
#include "content/fairness_check.h"
#include "content/game_tuning.h"
#include "engine/physics/box_collider_2d.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

// A small world of the tests' own, close to the game's: a retune of the
// game leaves these cases as they are.
LayoutRules Rules() {
  LayoutRules r;
  r.characterBox = {0.8f, 0.9f};
  r.sideSpeed = 10;
  r.step = 1.0f / 60.0f;
  r.risingGravity = -9.8f;
  r.fallingGravity = -20;
  r.wrapLimit = 5.8f;
  r.wrapTo = 4.5f;
  GameTuning t;
  t.jump.launchSpeed = 10;
  t.jump.risingGravity = r.risingGravity;
  t.jump.fallingGravity = r.fallingGravity;
  t.steering.sideSpeed = r.sideSpeed;
  t.character.box = r.characterBox;
  r.fairness = FairnessRules::Of(t, r.step);
  return r;
}

constexpr float kPlatformWidth = 2.25f, kPlatformHeight = 0.4375f;

ObjectInView Platform(float x, float y) {
  ObjectInView o;
  o.kind = "NormalPlatform";
  o.center = {x, y};
  o.size = {kPlatformWidth, kPlatformHeight};
  o.state = ObjectInView::State::kSolid;
  o.launches = true;
  o.launchSpeed = 10;
  return o;
}

ObjectInView Bar(float x, float y, float w, float h) {
  ObjectInView o;
  o.kind = "SpikeBar";
  o.center = {x, y};
  o.size = {w, h};
  o.state = ObjectInView::State::kSolid;
  o.deadly = true;
  return o;
}

ObjectInView Gear(float x, float y, float radius) {
  ObjectInView o = Bar(x, y, 2 * radius, 2 * radius);
  o.kind = "LargeGear";
  o.round = true;
  return o;
}

float Top(const ObjectInView& platform) { return platform.center.y + platform.size.y * 0.5f; }

TEST(LayoutSample, MeasuresTheStandingRoomThatStillHazardsLeave) {
  const LayoutRules rules = Rules();
  const LayoutSample sample(rules);
  const ObjectInView p = Platform(0, 0);
  // The places to land: the character's centre within half its width, less the skin, beyond either edge.
  const float span = rules.fairness.LandingCentres(-kPlatformWidth / 2, kPlatformWidth / 2).size();
  // A bar just over the top, its right edge `right` from the platform's centre.
  auto barEndingAt = [&](float right, float w) { return Bar(right - w * 0.5f, Top(p) + 0.5f, w, 0.45f); };
  struct Case {
    const char* what;
    std::vector<ObjectInView> hazards;
    float widest;
  };
  const float step = rules.SideStep();
  // Where a bar's right end blocks the window to its end: its reach is the
  // box's half width and the skin beyond it.
  const float edge = kPlatformWidth / 2 - 2 * FairnessRules::kContactSkin;
  const float band = rules.characterBox.y + rules.fairness.mostFallInAFrame;
  const Case cases[] = {
      {"nothing over it", {}, span},
      {"a bar covering it all", {Bar(0, Top(p) + 0.5f, 4, 0.45f)}, 0},
      {"a bar leaving two steps", {barEndingAt(edge - 2 * step, 4)}, 2 * step},
      {"a bar leaving one step and a half", {barEndingAt(edge - 1.5f * step, 4)}, 1.5f * step},
      {"a bar above the band", {Bar(0, Top(p) + band + 0.25f, 4, 0.45f)}, span},
      {"a bar in the band above the head", {Bar(0, Top(p) + band + 0.2f, 4, 0.45f)}, 0},
      {"a bar below the top", {Bar(0, Top(p) - 0.3f, 4, 0.45f)}, span},
      {"two narrow bars side by side", {Bar(-0.9f, Top(p) + 0.5f, 1.5f, 0.45f), Bar(0.9f, Top(p) + 0.5f, 1.5f, 0.45f)}, 0},
  };
  for (const Case& c : cases) {
    std::vector<Vector2> windows;
    EXPECT_NEAR(sample.Windows(p, c.hazards, &windows), c.widest, 1e-4f) << c.what;
    EXPECT_EQ(windows.empty(), c.widest == 0) << c.what;
  }
}

TEST(LayoutSample, JudgesStandingRoomAsTheContentCheckDoes) {
  const LayoutRules rules = Rules();
  const LayoutSample sample(rules);
  const ObjectInView p = Platform(0.4f, 0);
  const std::vector<std::vector<ObjectInView>> layouts = {
      {Gear(2.6f, Top(p) + 0.9f + 1.35f * 0.8f, 1.35f)},
      {Bar(-0.3f, Top(p) + 0.5f, 1.2f, 0.45f), Gear(2.9f, Top(p) + 0.3f, 0.5f)},
      {Bar(1.9f, Top(p) + 1.0f, 3, 0.45f)},
  };
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    std::vector<FairnessRules::Box> boxes;
    for (const ObjectInView& h : layouts[i])
      boxes.push_back({h.center.x - h.size.x / 2, h.center.x + h.size.x / 2, h.center.y - h.size.y / 2,
                       h.center.y + h.size.y / 2});
    const float half = kPlatformWidth / 2;
    EXPECT_NEAR(sample.Windows(p, layouts[i], nullptr),
                rules.fairness.StandingRoom(p.center.x - half, p.center.x + half, Top(p), boxes), 1e-5f)
        << "layout " << i;
  }
}

TEST(LayoutSample, ALaunchReachesWhatItsRiseAndSidewaysStepsReach) {
  const LayoutRules rules = Rules();
  const LayoutSample sample(rules);
  const float rise = 10.0f * 10.0f / (-2 * rules.risingGravity);
  const Vector2 here{-0.5f, 0.5f};
  EXPECT_TRUE(sample.Reaches(0, here, rise - 0.3f, here, 10));
  EXPECT_FALSE(sample.Reaches(0, here, rise + 0.01f, here, 10)) << "above the rise";
  // A weak launch has little time aside: 2 units/s rises a fifth of a unit.
  EXPECT_TRUE(sample.Reaches(0, here, 0.1f, {2.5f, 3}, 2));
  EXPECT_FALSE(sample.Reaches(0, here, 0.1f, {4, 4.3f}, 2)) << "too far aside for the time in the air";
  // Round through the side edge: from the right edge to the left one is a short way.
  EXPECT_TRUE(sample.Reaches(0, {4.5f, 5}, 0.1f, {-4.6f, -4.4f}, 2));
}

TEST(LayoutSample, CountsAGapOnlyWhereNoReachedPlatformLaunchesOntoTheNext) {
  LayoutSample sample(Rules());
  auto frame = [&](std::vector<ObjectInView> objects, float camY, bool flying = false) {
    sample.Frame(objects, {0, camY}, 8.9f, camY, flying);
  };
  // A climb of platforms three units apart, one missing: a gap of six, then on.
  std::vector<ObjectInView> column;
  for (float y : {0.0f, 3.0f, 6.0f, 9.0f, 15.0f, 18.0f}) column.push_back(Platform(0, y));
  frame(column, 20);
  sample.EndClimb();
  EXPECT_EQ(sample.platforms(), 6);
  EXPECT_EQ(sample.outOfReach(), 1);
  ASSERT_EQ(sample.examples().size(), 1u);
  EXPECT_FLOAT_EQ(sample.examples()[0].at.y, 15);
  EXPECT_FLOAT_EQ(sample.examples()[0].rise, 6);

  // The same gap crossed in a flight is told apart.
  LayoutSample flown(Rules());
  flown.Frame(column, {0, 20}, 8.9f, 8, true);
  flown.Frame({}, {0, 21}, 8.9f, 17, false);
  flown.EndClimb();
  EXPECT_EQ(flown.outOfReach(), 0);
  EXPECT_EQ(flown.crossedInFlight(), 1);
}

TEST(LayoutSample, APlatformWithNoRoomIsTakenOutBeforeTheGapsAreJudged) {
  LayoutSample sample(Rules());
  std::vector<ObjectInView> objects{Platform(0, 0), Platform(0, 4), Platform(0, 8)};
  objects.push_back(Bar(0, Top(objects[1]) + 0.5f, 4, 0.45f));
  sample.Frame(objects, {0, 10}, 8.9f, 10, false);
  sample.EndClimb();
  EXPECT_EQ(sample.noRoom(), 1);
  EXPECT_EQ(sample.outOfReach(), 1) << "eight units from the one below";
  // A moving hazard is not a still one.
  LayoutSample moving(Rules());
  objects.back().moves = true;
  moving.Frame(objects, {0, 10}, 8.9f, 10, false);
  moving.EndClimb();
  EXPECT_EQ(moving.noRoom(), 0);
  EXPECT_EQ(moving.outOfReach(), 0);
}

TEST(LayoutSample, TheShippedGameShowsItsObjectsAndRulesAsTheyPlay) {
  ShippedScene s;
  s.Step(5);
  LayoutRules rules;
  ASSERT_TRUE(LayoutRules::FromWorld(s.world(), rules));
  const PlayerAltJumpCtrl* ctrl = s.character();
  ASSERT_NE(ctrl, nullptr);
  EXPECT_FLOAT_EQ(rules.SideStep(), ctrl->movementSpeed * s.world().time().fixedDeltaTime());
  const auto* box = ctrl->gameObject().GetComponent<BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(rules.characterBox.x, box->size.x);
  EXPECT_FLOAT_EQ(rules.risingGravity, ctrl->risingGravity);
  const FairnessRules check = FairnessRules::Of(s.tuning(), s.world().time().fixedDeltaTime());
  EXPECT_FLOAT_EQ(rules.fairness.frameStep, check.frameStep);
  EXPECT_FLOAT_EQ(rules.fairness.launchApex, check.launchApex);
  EXPECT_FLOAT_EQ(rules.fallingGravity, ctrl->fallingGravity);

  const Vector3 at = s.playerPosition() + Vector3{0, 3, 0};
  ASSERT_NE(s.Spawn("LargeGear", at), nullptr);
  ASSERT_NE(s.Spawn("PatrolGear", at + Vector3{0, 4, 0}), nullptr);
  ASSERT_NE(s.Spawn("NormalPlatform", at + Vector3{3, -1, 0}), nullptr);
  s.Step();
  std::vector<ObjectInView> objects;
  ObjectsInView(s.world(), objects);
  auto find = [&](std::string_view kind) {
    return std::find_if(objects.begin(), objects.end(), [&](const ObjectInView& o) { return o.kind == kind; });
  };
  auto gear = find("LargeGear");
  ASSERT_NE(gear, objects.end());
  EXPECT_TRUE(gear->deadly && gear->round && !gear->moves && !gear->launches);
  auto patrol = find("PatrolGear");
  ASSERT_NE(patrol, objects.end());
  EXPECT_TRUE(patrol->deadly && patrol->moves);
  auto platform = find("NormalPlatform");
  ASSERT_NE(platform, objects.end());
  EXPECT_TRUE(platform->launches && !platform->deadly);
  EXPECT_GT(platform->launchSpeed, 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
