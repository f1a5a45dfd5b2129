// The bot's model against the shipped game: each special case of the game
// the model knows, checked where the game defines it.
#include "app/bot/bot_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/bot_planner.h"
#include "app/bot/bot_sight.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

BotModel ModelOf(ShippedScene& s) { return BotModel::From(s.tuning(), s.world().time().fixedDeltaTime()); }

TEST(BotModel, IsBuiltFromTheTuningTheGamePlays) {
  ShippedScene s;
  const BotModel m = ModelOf(s);
  const GameTuning& t = s.tuning();
  EXPECT_FLOAT_EQ(m.GravityFor(1), t.jump.risingGravity);
  EXPECT_FLOAT_EQ(m.GravityFor(-1), t.jump.fallingGravity);
  EXPECT_FLOAT_EQ(m.Rise(t.jump.launchSpeed), t.jump.LaunchRise());
  EXPECT_FLOAT_EQ(m.fallDepth, t.remover.FallDepth(t.character.box.y));
  EXPECT_FLOAT_EQ(m.holdBelowCentre, t.framing.HoldBelowCentre());
}

// The boxes' skins: a fall that passes a platform's edge with a gap under
// them is launched by the game or let by, depending on how deep into the
// top its step ends. The model counts on neither: a launch from there that
// would die makes the path deadly, though it lands lower down.
TEST(BotModel, NeitherCountsOnNorIgnoresALandingWhereOnlyTheSkinsTouch) {
  struct Case {
    float gap;
    float fall;
    bool gameLands;
    bool modelDies;
  };
  const Case cases[] = {
      {-0.01f, 2, true, true},   // overlapping: a landing
      {0.011f, 8, true, true},   // the skins touch, and the game lands it
      {0.011f, 2, false, true},  // ... or not
      {0.03f, 8, false, false},  // clear of the skins
      {0.06f, 2, false, false},
  };
  for (const Case& c : cases) {
    ShippedScene s;
    s.Step(30);
    s.PlacePlayer({0, 300, 0});
    GameObject* platform = s.Spawn("NormalPlatform", {0, 298, 0});
    ASSERT_NE(platform, nullptr);
    s.Step();
    const Collider2D* box = platform->GetComponentInChildren<Collider2D>();
    ASSERT_NE(box, nullptr);
    const Bounds2D p = box->bounds();
    const Vector2 half = s.collider()->bounds().extents;
    const Vector3 at{p.max().x + half.x + c.gap, p.max().y + half.y + 0.3f, 0};
    s.PlacePlayer(at, c.fall);
    const float launch = s.tuning().jump.launchSpeed;
    ASSERT_GT(s.StepUntil([&] { return s.body()->velocity().y > 0.9f * launch || s.playerPosition().y < p.min().y - 1; },
                          120),
              0);
    EXPECT_EQ(s.body()->velocity().y > 0.9f * launch, c.gameLands) << "gap " << c.gap << ", falling at " << c.fall;

    // The same fall in the model, with a bar across the field that a launch
    // off the edge meets and one off a platform lower down passes under.
    const BotModel model = ModelOf(s);
    const float rise = model.Rise(launch);
    BotScene scene;
    scene.character.position = {at.x, at.y};
    scene.character.velocity = {0, -c.fall};
    scene.character.halfSize = half;
    scene.character.sideSpeed = s.tuning().steering.sideSpeed;
    scene.view.center = {0, at.y + 2};
    BotSurface edge;
    edge.center = p.center;
    edge.halfWidth = p.extents.x;
    edge.top = p.max().y;
    edge.launchSpeed = launch;
    BotSurface lower = edge;
    lower.center = {at.x, p.center.y - 3};
    lower.top = edge.top - 3;
    scene.surfaces = {edge, lower};
    BotHazard bar;
    bar.center = {0, edge.top + 2 * half.y + rise - 0.6f};
    bar.halfSize = {20, 0.1f};
    scene.hazards.push_back(bar);
    BotPlanner planner(model);
    const BotPlanner::Outcome o = planner.Try(scene, planner.moves()[0]);
    EXPECT_EQ(o.dead, c.modelDies) << "gap " << c.gap << ", falling at " << c.fall;
    if (!c.modelDies) {
      EXPECT_EQ(o.landed, 1) << "gap " << c.gap;
    }
  }
}

// A patrolling gear eases towards its point, slowing as it nears, and turns
// there: seen moving, it is where the model says for as far as it looks.
TEST(BotModel, FollowsAnEasingPatrolThroughItsTurn) {
  ShippedScene s;
  s.Step(30);
  const Vector3 start = s.playerPosition();
  GameObject* gear = s.Spawn("PatrolGear", start + Vector3{0, 8.5f, 0});
  ASSERT_NE(gear, nullptr);
  const BotModel model = ModelOf(s);
  BotSight sight;
  BotScene scene;
  std::vector<BotHazard> seen;  // the gear as the sight saw it each frame
  constexpr int kFrames = 420;
  for (int n = 0; n < kFrames; ++n) {
    ASSERT_TRUE(sight.Observe(s.world(), *s.player(), *s.body(), n, scene));
    BotHazard found;
    found.tag = -1;
    for (const BotHazard& h : scene.hazards)
      if (sight.HazardName(h.tag) == "PatrolGear") found = h;
    ASSERT_GE(found.tag, 0) << "frame " << n;
    seen.push_back(found);
    s.Step();
  }
  float lo = 1e9f, hi = -1e9f;
  for (const BotHazard& h : seen) lo = std::min(lo, h.center.x), hi = std::max(hi, h.center.x);
  ASSERT_GT(hi - lo, 2 * s.tuning().patrols.at("PatrolGear").halfRange - 1) << "the gear never went its round";
  float worst = 0;
  for (int n = 2; n < kFrames; ++n) {
    // The physics step t frames on meets the gear where the sight sees it a frame after that step's frame begins.
    for (int t = 1; t <= BotModel::kExtrapolateFrames && n + t - 1 < kFrames; ++t) {
      const float predicted = model.HazardAt(seen[n], t, nullptr).x;
      worst = std::max(worst, std::fabs(predicted - seen[n + t - 1].center.x));
    }
  }
  EXPECT_LT(worst, 0.02f);
}

// A ring met just before a hazard: the physics finds the ring a step after
// the model's step meets it, and stops the character at the first touch of
// the hazard within the next. That step still kills; the one after is safe.
TEST(BotModel, ARingProtectsFromTheSecondStepAfterItIsTakenOn) {
  struct Case {
    float startX;
    bool survives;
  };
  // Steered left towards a spike, the ring just above the character's head.
  const Case cases[] = {{-0.33f, false}, {-0.163f, true}, {0.0f, true}, {0.17f, true}};
  for (const Case& c : cases) {
    ShippedScene s;
    s.Step(30);
    const float y = 300;
    s.PlacePlayer({c.startX, y, 0}, -0.53f);
    GameObject* ring = s.Spawn("Immunity", {-0.85f, y + 0.85f, 0});
    GameObject* spike = s.Spawn("Spike", {-1.4f, y - 0.3f, 0});
    ASSERT_TRUE(ring && spike);
    // The same in the model: the character as placed, the ring and the spike by their colliders.
    const BotModel model = ModelOf(s);
    BotScene scene;
    scene.character.position = {c.startX, y};
    scene.character.velocity = {0, 0.53f};
    scene.character.halfSize = s.collider()->bounds().extents;
    scene.character.sideSpeed = s.tuning().steering.sideSpeed;
    scene.view.center = {0, y + 2};
    BotHazard h;
    h.center = {-1.4f, y - 0.3f};
    h.circle = true;
    h.radius = s.tuning().stillHazards.at("Spike").radius;
    ASSERT_GT(h.radius, 0);
    scene.hazards.push_back(h);
    BotPowerUp p;
    p.center = {-0.85f, y + 0.85f};
    p.radius = ring->GetComponentInChildren<CircleCollider2D>()->radius;
    p.kind = BotPowerUpKind::Immunity;
    p.speed = s.tuning().flights.immunity.speed;
    p.seconds = s.tuning().flights.immunity.seconds;
    scene.powerUps.push_back(p);
    // The finger goes down now: the first step goes straight, the rest left.
    s.Press(0.1f);
    BotPlanner planner(model);
    const BotPlanner::Move left{0, BotPlanner::kHorizonFrames, -1};
    const BotPlanner::Outcome o = planner.Try(scene, left);
    const bool modelDies = o.dead && o.deathHazard == 0;  // on the spike, not a fall long after
    s.Step(12);
    const bool gameDies = !s.body()->simulated();
    EXPECT_TRUE(s.character()->playerFlyObject.isFlyActivated) << "from x " << c.startX;
    EXPECT_EQ(!gameDies, c.survives) << "from x " << c.startX;
    EXPECT_EQ(modelDies, gameDies) << "from x " << c.startX;
  }
}

// Steered past a spike into a ring just beside the head: the flight lifts
// the character only from the second step after the pick-up, so the spike
// below still catches it (as it caught the bot in play).
TEST(BotModel, AFlightLiftsFromTheSecondStepAfterItsPickUpOn) {
  struct Case {
    float startX;
    bool survives;
  };
  const Case cases[] = {{1.17f, false}};
  for (const Case& c : cases) {
    ShippedScene s;
    s.Step(30);
    s.Press(0.9f);
    s.Step();  // the controller reads the finger: the next step goes right
    const float y = 300;
    s.PlacePlayer({c.startX, y, 0}, -1.02f);
    GameObject* ring = s.Spawn("Immunity", {2.1f, y + 0.46f, 0});
    GameObject* spike = s.Spawn("Spike", {2.17f, y - 0.7f, 0});
    ASSERT_TRUE(ring && spike);
    const BotModel model = ModelOf(s);
    BotScene scene;
    scene.character.position = {c.startX, y};
    scene.character.velocity = {0, 1.02f};
    scene.character.halfSize = s.collider()->bounds().extents;
    scene.character.sideSpeed = s.tuning().steering.sideSpeed;
    scene.character.pendingMove = 1;
    scene.view.center = {0, y + 2};
    BotHazard h;
    h.center = {2.17f, y - 0.7f};
    h.circle = true;
    h.radius = s.tuning().stillHazards.at("Spike").radius;
    scene.hazards.push_back(h);
    BotPowerUp p;
    p.center = {2.1f, y + 0.46f};
    p.radius = ring->GetComponentInChildren<CircleCollider2D>()->radius;
    p.kind = BotPowerUpKind::Immunity;
    p.speed = s.tuning().flights.immunity.speed;
    p.seconds = s.tuning().flights.immunity.seconds;
    scene.powerUps.push_back(p);
    BotPlanner planner(model);
    const BotPlanner::Outcome o = planner.Try(scene, {0, BotPlanner::kHorizonFrames, 1});
    const bool modelDies = o.dead && o.deathHazard == 0;
    s.Step(12);
    const bool gameDies = !s.body()->simulated();
    EXPECT_TRUE(s.character()->playerFlyObject.isFlyActivated) << "from x " << c.startX;
    EXPECT_EQ(!gameDies, c.survives) << "from x " << c.startX;
    EXPECT_EQ(modelDies, gameDies) << "from x " << c.startX;
  }
}

// The ring's end is read off its blinking; the model never counts on a step
// of immunity the game no longer gives.
TEST(BotModel, CountsOnImmunityOnlyWhileTheGameStillGivesIt) {
  ShippedScene s;
  s.Step(30);
  s.PlacePlayer({0, 60, 0});
  GameObject* ring = s.Spawn("Immunity", s.playerPosition());
  ASSERT_NE(ring, nullptr);
  const BotModel model = ModelOf(s);
  BotSight sight;
  BotScene scene;
  std::vector<int> immuneThrough;  // by frame: the last frame the model counts immune
  int lastImmune = -1;
  for (int n = 0; n < 1200; ++n) {
    ASSERT_TRUE(sight.Observe(s.world(), *s.player(), *s.body(), n, scene));
    const int steps = model.ImmuneSteps(scene.character);
    // The step t of a plan made now is frame n + t - 1's.
    immuneThrough.push_back(steps > 0 ? n + steps - 1 : -1);
    const bool wasTrigger = s.collider()->isTrigger;
    s.Step();
    if (wasTrigger && !s.collider()->isTrigger) {
      // Solid again after this frame: frame n's step was its last immune one.
      lastImmune = n;
      break;
    }
  }
  ASSERT_GT(lastImmune, 0) << "the immune flight never ended";
  int closest = -1;
  for (std::size_t n = 0; n < immuneThrough.size(); ++n) {
    EXPECT_LE(immuneThrough[n], lastImmune) << "planned at frame " << n;
    closest = std::max(closest, immuneThrough[n]);
  }
  EXPECT_GE(closest, lastImmune - 6) << "the model gives away more of the flight than it must";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
