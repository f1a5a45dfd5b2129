// The bot's planner on small scenes: what it chooses, and why.
#include "app/bot/bot_planner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/bot/bot.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

constexpr float kTop = 0.22f;  // a platform's top above its centre
constexpr float kLaunch = 10, kSideSpeed = 10, kFlightSeconds = 3;

/// The scenes here are a small world of their own: its numbers are the
/// fixture's (close to the game's), so a retune of the game leaves them be.
BotModel Model() {
  BotModel m;
  m.step = 1.0f / 60.0f;
  m.riseGravity = 9.8f;
  m.fallGravity = 20;
  m.holdBelowCentre = 0.2f;
  m.fallDepth = 3;
  return m;
}

/// A scene with the fixture's character, standing at the origin.
BotScene Scene() {
  BotScene scene;
  scene.character.halfSize = {0.4f, 0.45f};
  scene.character.sideSpeed = kSideSpeed;
  return scene;
}

BotPowerUp Flight(float x, float y, BotPowerUpKind kind, float speed) {
  BotPowerUp p;
  p.center = {x, y};
  p.kind = kind;
  p.speed = speed;
  p.seconds = kFlightSeconds;
  return p;
}

BotSurface Platform(float x, float y, BotSurfaceKind kind = BotSurfaceKind::Launch) {
  BotSurface s;
  s.center = {x, y};
  s.halfWidth = 1.125f;
  s.top = y + kTop;
  s.kind = kind;
  s.launchSpeed = kind == BotSurfaceKind::BreakableNoLaunch ? 0.0f : kLaunch;
  return s;
}

BotHazard Box(float x, float y, float halfWidth, float halfHeight) {
  BotHazard h;
  h.center = {x, y};
  h.halfSize = {halfWidth, halfHeight};
  return h;
}

/// The character just launched off a platform at height 0, straight under it.
BotScene Launched(float x = 0) {
  BotScene scene = Scene();
  scene.character.position = {x, kTop + 0.45f};
  scene.character.velocity = {0, kLaunch};
  scene.view.center = {0, 2};
  scene.surfaces.push_back(Platform(x, 0));
  return scene;
}

TEST(BotPlanner, SteersToTheHighestPlatformInReach) {
  BotScene scene = Launched();
  scene.surfaces.push_back(Platform(-3, 2.5f));
  scene.surfaces.push_back(Platform(3, 4.5f));
  scene.surfaces.push_back(Platform(-3, 7));  // above the 5.1 a launch rises
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_EQ(plan.landingSurface, 2);
  EXPECT_EQ(plan.steerDir, 1);
}

TEST(BotPlanner, GoesAroundAHazardOverItsHead) {
  BotScene scene = Launched();
  scene.hazards.push_back(Box(0, 3, 0.4f, 0.4f));
  BotPlanner planner(Model());
  EXPECT_TRUE(planner.Try(scene, planner.moves()[0]).dead) << "rising straight on meets the spike";
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_NE(plan.move, 0) << "at once: the spike is a fraction of a second away";
}

TEST(BotPlanner, KnowsTheSideEdgesWrap) {
  // The platform is 2 units away across the right edge and 8 the other way.
  BotScene scene = Launched(4.5f);
  scene.surfaces.push_back(Platform(-4, 4));
  scene.surfaces.push_back(Platform(-4, 7));  // and on from there
  // A wall left of the character: the long way round is deadly.
  scene.hazards.push_back(Box(1, 2.5f, 2.5f, 3));
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_EQ(plan.landingSurface, 1);
  EXPECT_EQ(plan.steerDir, 1);
}

TEST(BotPlanner, AvoidsALandingWhoseLaunchHasNoWayOut) {
  // Two platforms in reach: the higher one sits under a bar it cannot get out from under.
  BotScene scene = Launched();
  scene.surfaces.push_back(Platform(3, 4.5f));
  scene.hazards.push_back(Box(3, 5.9f, 5, 0.2f));
  scene.surfaces.push_back(Platform(-3, 3.5f));
  scene.surfaces.push_back(Platform(-3.5f, 7.5f));  // the way on from either
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_EQ(plan.landingSurface, 2);
  EXPECT_EQ(plan.steerDir, -1);
}

TEST(BotPlanner, WaitsBesideABeamInTheSideGapAndComesBack) {
  // A beam over all the field but its left edge, where the launch would meet
  // it; nothing else to land on: out to the gap, up past the beam's height,
  // and back onto the platform it left. No move that steers once does that.
  BotScene scene = Launched(-2);
  scene.view.center = {0, 5};
  scene.hazards.push_back(Box(-1.6f, 5.4f, 3, 0.1f));
  BotPlanner planner(Model());
  for (const BotPlanner::Move& m : planner.moves()) ASSERT_TRUE(planner.Try(scene, m).dead);
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_EQ(plan.landingSurface, 0);
}

TEST(BotPlanner, AfterLongWithoutAPointAlsoTriesMovesThatSteerTwice) {
  // The beam beside its side gap again, and lower down to the left a
  // platform that breaks under the character, which one steering reaches: a
  // bot that has stood still long enough looks past that for the way back
  // the detour gives.
  BotScene scene = Launched(-2);
  scene.view.center = {0, 5};
  scene.hazards.push_back(Box(-1.6f, 5.4f, 3, 0.1f));
  scene.surfaces.push_back(Platform(-4.4f, -1.2f, BotSurfaceKind::BreakableNoLaunch));
  BotPlanner planner(Model());
  const BotPlan settled = planner.Plan(scene);
  ASSERT_TRUE(settled.survivable);
  EXPECT_EQ(settled.landingSurface, 1);
  scene.boldness = 1;
  planner.Reset();
  const BotPlan bold = planner.Plan(scene);
  EXPECT_TRUE(bold.survivable);
  EXPECT_EQ(bold.landingSurface, 0);
}

TEST(BotPlanner, APickUpDoesNotProtectInItsOwnStep) {
  // The ring and a spike met in the same step: the spike kills.
  BotScene scene = Launched();
  BotPowerUp ring;
  ring.center = {0, 2};
  ring.radius = 0.6f;
  ring.kind = BotPowerUpKind::Immunity;
  ring.speed = 14;
  ring.seconds = kFlightSeconds;
  scene.powerUps.push_back(ring);
  scene.hazards.push_back(Box(0, 2, 0.52f, 0.52f));
  BotPlanner planner(Model());
  EXPECT_TRUE(planner.Try(scene, planner.moves()[0]).dead);
  scene.hazards[0] = Box(0, 3, 0.4f, 0.4f);  // met after the pick-up
  EXPECT_FALSE(planner.Try(scene, planner.moves()[0]).dead);
}

TEST(BotPlanner, ARingTakenWhileALastFlightsTrailStillShowsDoesNotProtectYet) {
  BotScene scene = Launched();
  BotPowerUp ring;
  ring.center = {0, 1.5f};
  ring.kind = BotPowerUpKind::Immunity;
  ring.speed = 14;
  ring.seconds = kFlightSeconds;
  scene.powerUps.push_back(ring);
  scene.hazards.push_back(Box(0, 4, 0.4f, 0.4f));
  BotPlanner planner(Model());
  EXPECT_FALSE(planner.Try(scene, planner.moves()[0]).dead);
  scene.character.trailSeconds = 0.5f;
  EXPECT_TRUE(planner.Try(scene, planner.moves()[0]).dead);
}

TEST(BotPlanner, ARingTakenWhileTheLastOneBlinksOutEndsWithTheBlink) {
  // Immune, a third of a second left; another ring at once, a spike up ahead.
  BotScene scene = Scene();
  BotCharacter& c = scene.character;
  c.velocity = {0, 14};
  c.flying = c.immune = true;
  c.flightSpeed = 14;
  c.flightSecondsLeft = 0.3f;
  scene.view.center = {0, 2};
  BotPowerUp ring;
  ring.center = {0, 0.5f};
  ring.kind = BotPowerUpKind::Immunity;
  ring.speed = 14;
  ring.seconds = kFlightSeconds;
  scene.powerUps.push_back(ring);
  scene.hazards.push_back(Box(0, 10, 0.4f, 0.4f));
  BotPlanner planner(Model());
  EXPECT_FALSE(planner.Try(scene, planner.moves()[0]).dead) << "the new ring carries it through";
  c.flightEnding = true;
  EXPECT_TRUE(planner.Try(scene, planner.moves()[0]).dead) << "the old blink ends the new flight";
}

TEST(BotPlanner, ACharacterTouchingATopAsAStepBeginsLandsWhereItStands) {
  // On the platform's very edge, about to fall, and steered off it: the
  // physics finds the contact before the step's move.
  BotScene scene = Scene();
  scene.view.center = {0, 2};
  scene.surfaces.push_back(Platform(0, 0));
  scene.character.position = {1.125f + 0.4f - 0.05f, kTop + 0.45f};
  scene.character.velocity = {10, -0.1f};
  scene.character.pendingMove = 1;
  BotPlanner planner(Model());
  BotPlanner::Outcome o = planner.Try(scene, planner.moves()[0]);
  EXPECT_EQ(o.landed, 0);
  EXPECT_EQ(o.frames, 1);
}

// The game's two gravities, switched before each step as the character's controller does.
struct TwoGravities : Behaviour {
  void FixedUpdate() override {
    const float vy = GetComponent<Rigidbody2D>()->velocity().y;
    Physics2D::Of(world()).SetGravity(
        {0, Model().GravityFor(vy)});
  }
};

TEST(BotPlanner, LandsWhereThePhysicsLandsARiseThatTopsOutNearATop) {
  // A rise topping out a little short of a one-way platform's top still lands
  // on it; a little more short, it falls back. A model that is wrong either
  // way bounces the bot in place for ever, under the platform or beside it.
  for (float speed : {4.0f, 7.0f, 10.0f}) {
    for (int k = -4; k <= 16; ++k) {
      const float shortBy = 0.0025f * static_cast<float>(k);
      World world;
      GameObject& platform = world.CreateGameObject("Platform");
      platform.transform().SetPosition({0, 10, 0});
      auto& box = platform.AddComponent<BoxCollider2D>();
      box.size = {2.25f, 0.25f};
      box.oneWayPlatform = true;
      GameObject& body = world.CreateGameObject("Character");
      body.transform().SetPosition({0, 0, 0});
      body.AddComponent<Rigidbody2D>();
      body.AddComponent<BoxCollider2D>().size = {0.8f, 0.9f};
      body.AddComponent<TwoGravities>();
      world.RunFrames(1, Model().step);
      const float top = box.bounds().max().y;
      // Where the rise tops out, stepped as the physics steps.
      float y = 0, vy = speed, peak = 0;
      while (vy >= 0) {
        vy += Model().GravityFor(vy) * Model().step;
        y += vy * Model().step;
        peak = std::max(peak, y);
      }
      const float startY = top + 0.45f - shortBy - peak;
      body.transform().SetPosition({0, startY, 0});
      body.GetComponent<Rigidbody2D>()->SetVelocity({0, speed});

      BotScene scene = Scene();
      scene.character.position = {0, startY};
      scene.character.velocity = {0, speed};
      scene.view.center = {0, startY + 3};
      BotSurface s = Platform(0, 10);
      s.top = top;
      scene.surfaces.push_back(s);
      BotPlanner planner(Model());
      const bool modelLands = planner.Try(scene, planner.moves()[0]).landed == 0;

      // Up and, landed or not, a second on.
      world.RunFrames(120, Model().step);
      const bool physicsLands = body.transform().position().y > top;
      EXPECT_EQ(modelLands, physicsLands) << "launch " << speed << ", topping out " << shortBy << " short";
    }
  }
}

TEST(BotPlanner, FindsALandingOneFramesStepWide) {
  // Seen in play, relative to the platform it bounces on: the only platform
  // in reach is half under a gear, and the way onto it and up again is a
  // landing between the gear's edge and the platform's, one frame's sideways
  // step wide. A search that skips that steering length bounces in place.
  BotScene scene = Scene();
  scene.character.position = {1.6667f, 0.6289f};
  scene.character.velocity = {0, 9.8367f};
  scene.view.center = {0, 7.26f};
  auto platform = [&](float x, float top) {
    BotSurface s = Platform(x, top - kTop);
    scene.surfaces.push_back(s);
  };
  platform(0.766f, 0);
  platform(-3.529f, 2.782f);  // beside the gear
  platform(-0.656f, 5.263f);  // out of reach
  platform(3.150f, 7.359f);
  auto gear = [&](float x, float y) {
    BotHazard h;
    h.center = {x, y};
    h.circle = true;
    h.radius = 1.35f;
    scene.hazards.push_back(h);
  };
  gear(-4.154f, 3.114f);
  gear(4.387f, -2.229f);
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_TRUE(plan.survivable);
  EXPECT_EQ(plan.landingSurface, 1);
}

TEST(BotPlanner, PlaysToLoseWhenAsked) {
  BotScene scene = Launched();
  scene.hazards.push_back(Box(0, 3, 0.4f, 0.4f));
  BotPlanner planner(Model());
  EXPECT_TRUE(planner.Plan(scene).survivable);
  EXPECT_FALSE(planner.Plan(scene, true).survivable);
}

TEST(BotPlanner, LandsOnABreakableThatDoesNotLaunchOnlyWhenNothingElseIsInReach) {
  BotScene scene = Launched();
  scene.surfaces[0] = Platform(0, -20);  // gone below
  scene.surfaces.push_back(Platform(3, 3, BotSurfaceKind::BreakableNoLaunch));
  scene.surfaces.push_back(Platform(-3, 2));
  BotPlanner planner(Model());
  EXPECT_EQ(planner.Plan(scene).landingSurface, 2);
  scene.surfaces.pop_back();
  EXPECT_EQ(planner.Plan(scene).landingSurface, 1) << "better than a fall";
}

TEST(BotPlanner, TakesTheWings) {
  BotScene scene = Launched();
  scene.surfaces.push_back(Platform(0, 3));
  scene.powerUps.push_back(Flight(-2.5f, 3, BotPowerUpKind::Wings, kLaunch));
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_EQ(plan.steerDir, -1);
  EXPECT_EQ(plan.landingSurface, -1) << "it flies on instead of landing";
}

TEST(BotPlanner, DodgesABulletByItsObservedSpeed) {
  BotScene scene = Launched();
  scene.surfaces.push_back(Platform(0, 4));
  BotHazard bullet;
  bullet.circle = true;
  bullet.radius = 0.15f;
  bullet.center = {0, 7};
  bullet.velocity = {0, -5};
  scene.hazards.push_back(bullet);
  BotPlanner planner(Model());
  EXPECT_TRUE(planner.Try(scene, planner.moves()[0]).dead);
  EXPECT_TRUE(planner.Plan(scene).survivable);
  bullet.velocity = {0, 0};  // the same bullet held still is above the rise
  scene.hazards[0] = bullet;
  EXPECT_FALSE(planner.Try(scene, planner.moves()[0]).dead);
}

TEST(BotPlanner, SaysSoWhenNoMoveSurvives) {
  BotScene scene = Launched();
  scene.hazards.push_back(Box(0, 2.5f, 8, 0.3f));  // a bar across the whole field
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_FALSE(plan.survivable);
  EXPECT_EQ(plan.deathHazard, 0);
}

TEST(BotPlanner, TheCameraLeavingTheCharacterBehindIsAFall) {
  BotScene scene = Scene();
  scene.character.position = {0, 0};
  scene.character.velocity = {0, -5};
  scene.view.center = {0, 10};  // the view's bottom edge is 1.1 above the character
  BotPlanner planner(Model());
  BotPlan plan = planner.Plan(scene);
  EXPECT_FALSE(plan.survivable);
  EXPECT_EQ(plan.deathHazard, -1);
}

TEST(BotPlanner, SharingStepsAndGivingUpOnLosersChoosesAsTryingEveryMoveInFull) {
  // Scenes of the shipped game as the bot met them in play, a pick-up and a
  // bar among them: the quick plan and the long way agree on each.
  ShippedScene s(3);
  InstallBot(s.world(), {.takeContinue = false});
  std::vector<BotScene> scenes;
  long long plans = 0;
  for (int f = 0; f < 60 * 90 && scenes.size() < 60; ++f) {
    s.Step();
    if (BotPlansMade(s.world()) == plans) continue;
    plans = BotPlansMade(s.world());
    if (plans % 25 == 0) scenes.push_back(*BotLastScene(s.world()));
  }
  ASSERT_GE(scenes.size(), 40u);
  const BotModel model = BotModel::From(s.tuning(), s.world().time().fixedDeltaTime());
  // Odd scenes: carried on from the even one before, as in play.
  BotPlanner quick(model), full(model);
  int withHazards = 0;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    BotScene scene = scenes[i];
    // A bar over the way up now and then, and a ring beside it.
    if (i % 3 == 0) {
      scene.hazards.push_back(Box(scene.character.position.x, scene.character.position.y + 3, 1.5f, 0.2f));
      scene.powerUps.push_back(Flight(scene.character.position.x + 2, scene.character.position.y + 1,
                                      BotPowerUpKind::Immunity, 14));
    }
    withHazards += !scene.hazards.empty();
    if (i % 2 == 0) quick.Reset(), full.Reset();
    const BotPlan a = quick.Plan(scene), b = full.PlanInFull(scene);
    EXPECT_EQ(a.move, b.move) << "scene " << i;
    EXPECT_EQ(a.steerDir, b.steerDir) << "scene " << i;
    EXPECT_EQ(a.survivable, b.survivable) << "scene " << i;
    EXPECT_EQ(a.landingSurface, b.landingSurface) << "scene " << i;
    EXPECT_FLOAT_EQ(a.value, b.value) << "scene " << i;
  }
  EXPECT_GT(withHazards, 20);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
