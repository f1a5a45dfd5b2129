#include "game/camera/shake_platform_ctrl.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/rig/camera_rig_system.h"
#include "engine/rig/impulse_source.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

/// Impulses the rig holds right after this frame's calls (before they expire).
int ActiveImpulses(World& world) {
  ImpulseManager& impulses = CameraRigSystem::Of(world).impulses();
  impulses.GetImpulse(world.time().timeAsDouble(), world.time().unscaledTimeAsDouble());
  return impulses.activeCount();
}

// Calls in the same frame must add up, not merge into one impulse.
TEST(ShakePlatform, TwoCallsInOneFrameFireTwoImpulses) {
  World world(test_support::SeededSettings(0));
  GameObject& platform = world.CreateGameObject("Platform");
  platform.AddComponent<ImpulseSource>();
  auto& shake = platform.AddComponent<ShakePlatformCtrl>();
  world.RunFrames(1);
  ASSERT_TRUE(shake.impulseDefinition);
  const int before = ActiveImpulses(world);
  shake.ShakeCamera();
  shake.ShakeCamera();
  EXPECT_EQ(ActiveImpulses(world), before + 2);
}

// The call uses the source found at start, so the component's enabled state doesn't matter.
TEST(ShakePlatform, WorksWhileDisabledOnceStarted) {
  World world(test_support::SeededSettings(0));
  GameObject& platform = world.CreateGameObject("Platform");
  platform.AddComponent<ImpulseSource>();
  auto& shake = platform.AddComponent<ShakePlatformCtrl>();
  world.RunFrames(1);
  shake.SetEnabled(false);
  const int before = ActiveImpulses(world);
  shake.ShakeCamera();
  EXPECT_EQ(ActiveImpulses(world), before + 1);
}

TEST(ShakePlatform, NothingBeforeStartOrWithoutASource) {
  World world(test_support::SeededSettings(0));
  GameObject& platform = world.CreateGameObject("Platform");
  platform.AddComponent<ImpulseSource>();
  auto& early = platform.AddComponent<ShakePlatformCtrl>();
  early.ShakeCamera();  // start has not run: no source looked up yet
  EXPECT_EQ(ActiveImpulses(world), 0);

  // The second case has started but found no source on its object. The frame below also starts the
  // first platform's component, so the final count of 0 requires that starting by itself leaves no
  // impulse.
  GameObject& plain = world.CreateGameObject("Plain");
  auto& none = plain.AddComponent<ShakePlatformCtrl>();
  world.RunFrames(1);
  EXPECT_FALSE(none.impulseDefinition);
  none.ShakeCamera();
  EXPECT_EQ(ActiveImpulses(world), 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
