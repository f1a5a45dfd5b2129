#include <gtest/gtest.h>

#include "game/player/imune_power_up_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "tests/game/player/player_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// A world with one character that has lived through its first frame. Each test passes its own
// directory name, so their saved data stays apart. The world is declared before the character,
// whose pointers lead to objects in that world.
struct FlightWorld {
  World w;
  Character ch;
  explicit FlightWorld(const char* dir) : w(WorldSettings{.dataDirectory = TempDir(dir)}) {
    ch = MakeCharacter(w, {0, 0, 0});
    w.RunFrames(1);
  }
};

TEST(Flight, WingsHoldTenUnitsPerSecondForTenSecondsThenGravityTakesOver) {
  FlightWorld f("wings");
  GameObject& wings = f.w.CreateGameObject("Wings");
  wings.AddComponent<BoxCollider2D>().isTrigger = true;
  auto& power = wings.AddComponent<WingsPlatformCtrl>();
  f.w.RunFrames(1);
  const double start = f.w.time().timeAsDouble();
  static_cast<Behaviour&>(power).OnTriggerEnter2D(*f.ch.collider);
  EXPECT_FALSE(wings.activeSelf());
  const float startY = f.ch.object->transform().position().y;
  // Every physics step of the flight holds the speed exactly.
  int frames = 0;
  while (f.w.time().timeAsDouble() - start < 9.99) {
    f.w.Frame(kFrame);
    ++frames;
    ASSERT_NEAR(f.ch.rb->velocity().y, 10 + Physics2D::Of(f.w).gravity().y * kFrame, 1e-4) << "frame " << frames;
  }
  EXPECT_TRUE(f.ch.ctrl->playerFlyObject.isFlyActivated);
  EXPECT_EQ(f.ch.renderer->color, Color(1, 0.8f, 0, 1));
  EXPECT_FALSE(f.ch.collider->isTrigger);  // wings give no protection
  // Gravity acts within each step after the speed is set: 10 s at (10 - g / 60) units/s.
  const float g = -f.ch.ctrl->risingGravity;
  EXPECT_NEAR(f.ch.object->transform().position().y - startY, 10 * (10 - g * kFrame), 0.3);
  // The step past the end keeps the flight speed once more, then gravity slows it.
  while (f.ch.ctrl->playerFlyObject.isFlyActivated) {
    f.w.Frame(kFrame);
    ASSERT_LT(f.w.time().timeAsDouble() - start, 10.1);
  }
  EXPECT_GT(f.w.time().timeAsDouble() - start, 10.0);
  EXPECT_NEAR(f.ch.rb->velocity().y, 10 - g * kFrame, 1e-4);
  f.w.Frame(kFrame);
  EXPECT_NEAR(f.ch.rb->velocity().y, 10 - 2 * g * kFrame, 1e-4);
  EXPECT_EQ(f.ch.renderer->color, f.ch.ctrl->playerColor);
}

TEST(Flight, ImmuneFlightLastsItsLengthPlusTheFadePlusTheLossAnimationLessFourTenths) {
  FlightWorld f("immune");
  GameObject& orb = f.w.CreateGameObject("Orb");
  orb.AddComponent<BoxCollider2D>().isTrigger = true;
  auto& power = orb.AddComponent<ImunePowerUpCtrl>();
  power.addImunity = true;
  // For an immune flight this is the speed held, as the velocity check below shows. Without
  // immunity it is a single launch speed.
  power.jumpForce = 10;
  f.w.RunFrames(1);
  const double start = f.w.time().timeAsDouble();
  power.PickUp(*f.ch.collider);
  EXPECT_FALSE(orb.activeSelf());
  EXPECT_TRUE(f.ch.ring->activeSelf());
  // The ring shows at once, but the change of the collider is only looked for after a frame.
  f.w.Frame(kFrame);
  EXPECT_TRUE(f.ch.collider->isTrigger);  // passes through everything
  while (f.ch.ctrl->playerFlyObject.isFlyActivated) {
    f.w.Frame(kFrame);
    ASSERT_NEAR(f.ch.rb->velocity().y, 10 + Physics2D::Of(f.w).gravity().y * kFrame, 1e-4);
    ASSERT_LT(f.w.time().timeAsDouble() - start, 5);
  }
  const double length = f.w.time().timeAsDouble() - start;
  // The 2.0 is the flight length the power-up has when none is set here. The tolerance of three
  // frames is 0.05 s.
  EXPECT_NEAR(length, 2.0 + 0.6 + (kLossAnimSeconds - 0.4), 3 * kFrame);
  EXPECT_FALSE(f.ch.ring->activeSelf());
  f.w.Frame(kFrame);
  EXPECT_FALSE(f.ch.collider->isTrigger);
}

TEST(Flight, AWingsFlightReplacingAnImmuneOneChangesTheLookOnlyOnceTheOldTrailHasDiedOut) {
  FlightWorld f("replace");
  f.ch.ctrl->SetPlayerFlyVariables(2, 10, true);
  // Half a second into a flight of two, so the trail is running and the flight is far from its own
  // end.
  f.w.RunFrames(30);
  ASSERT_TRUE(f.ch.collider->isTrigger);
  ASSERT_TRUE(f.ch.flyTrail->isPlaying());
  f.ch.ctrl->SetPlayerFlyVariables(10, 10, false);
  EXPECT_FALSE(f.ch.ring->activeSelf());  // the ring goes at once
  f.w.RunFrames(6);
  EXPECT_TRUE(f.ch.collider->isTrigger);  // the old look stays while its trail lives (0.5 s)
  EXPECT_EQ(f.ch.renderer->color, f.ch.ctrl->playerColor);
  // Together with the 6 frames before, this makes 46 frames or about 0.77 s, past the 0.5 s for
  // which the old trail lives.
  f.w.RunFrames(40);
  EXPECT_FALSE(f.ch.collider->isTrigger);
  EXPECT_EQ(f.ch.renderer->color, Color(1, 0.8f, 0, 1));
  EXPECT_TRUE(f.ch.flyTrail->isEmitting());
}

TEST(Flight, APowerUpTakenDuringTheStopRoutineGetsItsFullFlight) {
  FlightWorld f("during-stop");
  f.ch.ctrl->SetPlayerFlyVariables(0.5f, 10, true);
  f.w.RunFrames(40);
  ASSERT_TRUE(f.ch.ctrl->flyStopRoutineIsRunning);
  const double taken = f.w.time().timeAsDouble();
  f.ch.ctrl->SetPlayerFlyVariables(10, 8, true);
  int frames = 0;
  while (f.ch.ctrl->playerFlyObject.isFlyActivated && frames < 900) {
    f.w.Frame(kFrame);
    ++frames;
  }
  // The old routine is called off: the new flight runs its 10 s, then its own ending.
  EXPECT_FALSE(f.ch.ctrl->playerFlyObject.isFlyActivated);
  EXPECT_GT(f.w.time().timeAsDouble() - taken, 10.0);
  EXPECT_LT(f.w.time().timeAsDouble() - taken, 12.0);
}

TEST(Flight, ARingWithoutTheLossStateEndsTheFlightInsteadOfFlyingForever) {
  FlightWorld f("no-state");
  // Replaces the ring's controller by one that has only the default state, so the loss animation
  // can never be reached.
  auto bare = std::make_shared<AnimatorController>();
  bare->AddState("DefaultState", 1, true);
  f.ch.ringAnimator->controller = bare;
  f.ch.ctrl->SetPlayerFlyVariables(0.2f, 10, true);
  f.w.RunFrames(30);
  EXPECT_FALSE(f.ch.ctrl->playerFlyObject.isFlyActivated);
  EXPECT_FALSE(f.ch.ctrl->flyStopRoutineIsRunning);
}

TEST(Flight, TheEndOfAnImmuneFlightMakesTheCharacterSolidWhateverBecameOfTheRing) {
  FlightWorld f("ring-gone");
  // 0.3 s of flight within 0.5 s of frames leaves the stop routine partly done when the ring is
  // switched off.
  f.ch.ctrl->SetPlayerFlyVariables(0.3f, 10, true);
  f.w.RunFrames(30);
  ASSERT_TRUE(f.ch.ctrl->flyStopRoutineIsRunning);
  ASSERT_TRUE(f.ch.collider->isTrigger);
  // Something else switches the ring off while the stop routine waits on it.
  f.ch.ring->SetActive(false);
  int frames = 0;
  while (f.ch.ctrl->playerFlyObject.isFlyActivated && frames < 300) {
    f.w.Frame(kFrame);
    ++frames;
  }
  ASSERT_FALSE(f.ch.ctrl->playerFlyObject.isFlyActivated);
  EXPECT_FALSE(f.ch.collider->isTrigger);
}

TEST(Flight, BoostWhileFallingLaunchesAtOnceWithDust) {
  FlightWorld f("boost");
  GameObject& orb = f.w.CreateGameObject("Boost");
  auto& power = orb.AddComponent<ImunePowerUpCtrl>();
  power.jumpForce = 14;
  f.w.RunFrames(1);
  f.ch.rb->SetVelocity({2, -7});
  power.PickUp(*f.ch.collider);
  // The fall is replaced, not added to: -7 becomes 14, where a sum would give 7. The sideways
  // speed is kept.
  EXPECT_FLOAT_EQ(f.ch.rb->velocity().y, 14);
  EXPECT_FLOAT_EQ(f.ch.rb->velocity().x, 2);
  EXPECT_TRUE(f.ch.dust->isPlaying());
  EXPECT_FALSE(f.ch.ctrl->playerFlyObject.isFlyActivated);
  EXPECT_FALSE(orb.activeSelf());
}

TEST(Flight, OnlyTheCharacterPicksUpAPowerUp) {
  FlightWorld f("not-player");
  GameObject& orb = f.w.CreateGameObject("Orb");
  auto& power = orb.AddComponent<ImunePowerUpCtrl>();
  GameObject& crate = MakeSolid(f.w, "Crate", {4, 0, 0}, false);
  f.w.RunFrames(1);
  // The crate has a collider but is not the character, so the orb stays for a later pick-up.
  power.PickUp(*crate.GetComponent<Collider2D>());
  EXPECT_TRUE(orb.activeSelf());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
