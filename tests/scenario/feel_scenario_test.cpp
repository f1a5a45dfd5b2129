// The shipped game scene: a landing, a pick-up and a death each shake the
// view by at least a texel, and every pick-up leaves a burst where it was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/particle_system.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

constexpr float kTexel = 1.0f / 32.0f;
// The pixel snap alone moves the picture by at most half a texel on each axis.
constexpr float kSnapOnly = 0.71f * kTexel;

TEST(FeelScenario, ALandingShakesTheView) {
  ShippedScene s;
  ASSERT_NE(s.player(), nullptr);
  // The character drops onto the first platform of the start column.
  const int landed = s.StepUntil([&] { return s.body()->velocity().y > 5; }, 180);
  ASSERT_GT(landed, 0);
  EXPECT_GE(s.PeakViewOffset(20), kTexel);
}

TEST(FeelScenario, BeforeAnythingIsTouchedTheViewHoldsStill) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 4, 0});
  EXPECT_LT(s.PeakViewOffset(20), kSnapOnly);
  EXPECT_EQ(s.activeShakes(), 0);
}

struct PickUpCase {
  const char* pool;
  const char* burst;
};

class PickUpFeel : public testing::TestWithParam<PickUpCase> {};

TEST_P(PickUpFeel, ShakesTheViewAndBurstsWhereThePowerUpWas) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({1.5f, 4, 0});
  s.Step(2);
  GameObject* burstObject = s.world().Find(GetParam().burst);
  ASSERT_NE(burstObject, nullptr);
  auto* burst = burstObject->GetComponent<ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->particleCount(), 0);
  const Vector3 at = s.playerPosition();
  GameObject* powerUp = s.Spawn(GetParam().pool, at);
  ASSERT_NE(powerUp, nullptr);
  ASSERT_GT(s.StepUntil([&] { return !powerUp->activeSelf(); }, 5), 0);
  s.Step();
  EXPECT_GT(burst->particleCount(), 5);
  const Vector3 from = burst->transform().position();
  EXPECT_NEAR(from.x, at.x, 0.5f);
  EXPECT_NEAR(from.y, at.y, 0.5f);
  EXPECT_GE(s.PeakViewOffset(20), kTexel);
  // The burst dies out by itself.
  s.Step(60);
  EXPECT_EQ(burst->particleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PickUpFeel,
                         testing::Values(PickUpCase{"Wings", "WingsBurst"}, PickUpCase{"Immunity", "ImmunityBurst"},
                                         PickUpCase{"Boost", "BoostBurst"}),
                         [](const testing::TestParamInfo<PickUpCase>& info) { return std::string(info.param.pool); });

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
