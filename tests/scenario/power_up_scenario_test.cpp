// The shipped game scene: each power-up taken from its pool and flown
// through to the end, as a player would see it.
#include <gtest/gtest.h>

#include <cmath>

#include "content/game_tuning.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::kFrameSeconds;
using test_support::ShippedScene;

struct FlightCase {
  const char* pool;
  bool trigger;  // passes through everything while flying
};

/// The speed a flight holds and its length as the player sees it: an immune
/// one goes on through the ring's fade and loss blink.
GameTuning::Flight Tuned(const GameTuning& t, const FlightCase& c) {
  if (!c.trigger) return t.flights.wings;
  return {t.flights.immunity.seconds + t.flights.ImmuneOvertimeSeconds(), t.flights.immunity.speed};
}

class PowerUpFlight : public testing::TestWithParam<FlightCase> {};

// Lets the dropped character settle into its bounces, then puts it high
// above the start column, still, so nothing but the flight moves it.
void StartInTheOpen(ShippedScene& s) {
  s.Step(30);
  s.PlacePlayer({0, 60, 0});
}

float ScreenYTarget(ShippedScene& s) {
  auto* lock = s.world().FindObjectOfType<CameraAxisLockCtrl>();
  return lock ? lock->m_ScreenY_target_pos : -1;
}

TEST_P(PowerUpFlight, HoldsItsSpeedForItsLengthThenTheCharacterLandsAgain) {
  const FlightCase c = GetParam();
  ShippedScene s;
  ASSERT_NE(s.player(), nullptr);
  const GameTuning::Flight flight = Tuned(s.tuning(), c);
  StartInTheOpen(s);
  GameObject* powerUp = s.Spawn(c.pool, s.playerPosition());
  ASSERT_NE(powerUp, nullptr);
  const int taken = s.StepUntil([&] { return !powerUp->activeSelf(); }, 5);
  ASSERT_GT(taken, 0) << "the power-up was not taken";
  ASSERT_TRUE(s.character()->playerFlyObject.isFlyActivated);
  const float start = s.time();
  s.Step();
  EXPECT_FLOAT_EQ(ScreenYTarget(s), s.tuning().framing.flightScreenY) << "the view frames a flight lower on the screen";

  // Flying: each frame rises by the held speed; the collider is solid or not.
  float previousY = s.playerPosition().y;
  int frames = 0;
  while (s.character()->playerFlyObject.isFlyActivated && frames < 60 * 20) {
    s.Step();
    ++frames;
    const float y = s.playerPosition().y;
    if (s.character()->playerFlyObject.isFlyActivated) {
      EXPECT_NEAR((y - previousY) / kFrameSeconds, flight.speed, 0.35f) << "frame " << frames;
      EXPECT_EQ(s.collider()->isTrigger, c.trigger) << "frame " << frames;
    }
    previousY = y;
  }
  EXPECT_NEAR(s.time() - start, flight.seconds, 0.05f);
  EXPECT_FALSE(s.collider()->isTrigger) << "solid again after the flight";
  EXPECT_FALSE(s.character()->imunityRing->activeSelf());
  EXPECT_FLOAT_EQ(ScreenYTarget(s), s.tuning().framing.screenY) << "the view goes back to its usual framing";
  EXPECT_EQ(s.player()->GetComponent<SpriteRenderer>()->color, s.character()->playerColor);

  // The run goes on: once falling, the next platform launches it again (what
  // the climb spawned during the flight is cleared away first).
  s.ClearLevel();
  const int topsOut = static_cast<int>(std::ceil((flight.speed / -s.tuning().jump.risingGravity + 1) / kFrameSeconds));
  ASSERT_GT(s.StepUntil([&] { return s.body()->velocity().y < -1; }, topsOut), 0);
  const Vector3 at = s.playerPosition();
  GameObject* platform = s.Spawn("NormalPlatform", {at.x, at.y - 2, 0});
  ASSERT_NE(platform, nullptr);
  const int landed = s.StepUntil([&] { return s.body()->velocity().y > 0; }, 60);
  EXPECT_GT(landed, 0) << "the character fell through the platform";
  EXPECT_TRUE(s.player()->activeSelf());
  EXPECT_FALSE(s.gameOverShown());
}

INSTANTIATE_TEST_SUITE_P(Shipped, PowerUpFlight, testing::Values(FlightCase{"Wings", false}, FlightCase{"Immunity", true}),
                         [](const testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.pool); });

TEST(PowerUpScenario, ABoostLaunchesAFallingCharacterAtOnce) {
  ShippedScene s;
  StartInTheOpen(s);
  s.PlacePlayer(s.playerPosition(), 8);
  s.Step();
  GameObject* boost = s.Spawn("Boost", s.playerPosition());
  ASSERT_NE(boost, nullptr);
  ASSERT_GT(s.StepUntil([&] { return !boost->activeSelf(); }, 5), 0);
  // Its launch, less the one step of gravity since.
  EXPECT_NEAR(s.body()->velocity().y, s.tuning().flights.boostSpeed, -s.tuning().jump.risingGravity * kFrameSeconds * 1.5f);
  EXPECT_FALSE(s.character()->playerFlyObject.isFlyActivated) << "a boost is a launch, not a flight";
  EXPECT_FALSE(s.collider()->isTrigger);
}

TEST(PowerUpScenario, EssentialWingsMoveTheLevelDeadlineToTheEndOfTheirFlight) {
  ShippedScene s;
  StartInTheOpen(s);
  ASSERT_NE(EnvSpwanerCtrl::instance, nullptr);
  GameObject* wings = s.Spawn("Wings", s.playerPosition());
  ASSERT_NE(wings, nullptr);
  auto* ctrl = wings->GetComponent<WingsPlatformCtrl>();
  ctrl->isNessasoryPowerUp = true;
  const float before = EnvSpwanerCtrl::instance->currentLevelTime;
  ASSERT_GT(s.StepUntil([&] { return !wings->activeSelf(); }, 5), 0);
  const float after = EnvSpwanerCtrl::instance->currentLevelTime;
  EXPECT_NE(after, before);
  EXPECT_NEAR(after, s.time() + ctrl->flyDurationInSeconds - EnvSpwanerCtrl::instance->powerUpBufferSeconds(), 0.1f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
