#include "game/camera/round_camera_pos.h"

#include <gtest/gtest.h>

#include "tests/game/camera/camera_fixture.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(RoundCameraPos, SnapsToThirtySecondsWithHalvesToTheEvenPixel) {
  World world;
  auto& round = world.CreateGameObject("vcam").AddComponent<RoundCameraPos>();
  struct Case {
    float in, out;
  };
  // The inputs are multiplied by 32, rounded and divided by 32 again: 123.4567 gives 3950.6, hence
  // 3951 / 32. Powers of two keep these results exact, which is why plain equality works.
  for (const Case& c : {Case{1.015625f, 1.0f},      // 32.5 px -> 32
                        Case{1.046875f, 1.0625f},   // 33.5 px -> 34
                        Case{-1.015625f, -1.0f},    // -32.5 px -> -32
                        Case{-1.046875f, -1.0625f}, // -33.5 px -> -34
                        Case{0.01f, 0.0f},          // 0.32 px
                        Case{0.02f, 0.03125f},      // 0.64 px -> 1
                        Case{123.4567f, 3951.0f / 32.0f}})
    EXPECT_EQ(round.Round(c.in), c.out) << c.in;
}

// A grid of zero or fewer pixels per unit has no meaning, and zero would also lead to a division
// by zero, so the value comes back unchanged.
TEST(RoundCameraPos, ABrokenGridLeavesTheValue) {
  World world;
  auto& round = world.CreateGameObject("vcam").AddComponent<RoundCameraPos>();
  round.m_PixelsPerUnit = 0;
  EXPECT_EQ(round.Round(1.3f), 1.3f);
  round.m_PixelsPerUnit = -4;
  EXPECT_EQ(round.Round(1.3f), 1.3f);
}

TEST(RoundCameraPos, CorrectsTheFinalPositionAfterTheBodyStageOnly) {
  testing::CameraFixture f;
  auto& round = f.vcamObject->AddComponent<RoundCameraPos>();
  CameraState state;
  state.rawPosition = {1.0f, 2.0f, -10.013f};
  // The sum of raw position and correction is what must land on the grid. Rounding the raw x of
  // 1.0 alone would change nothing and leave the final x at 1.015625.
  state.positionCorrection = {0.015625f, 0.05f, 0.0f};  // the final x is 32.5 px
  for (CameraStage stage : {CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
    CameraState copy = state;
    round.PostPipelineStageCallback(*f.vcam, stage, copy, 0);
    EXPECT_EQ(copy.positionCorrection, state.positionCorrection);
  }
  round.PostPipelineStageCallback(*f.vcam, CameraStage::Body, state, 0);
  EXPECT_EQ(state.rawPosition, Vector3(1.0f, 2.0f, -10.013f));
  EXPECT_FLOAT_EQ(state.finalPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(state.finalPosition().y, 2.0625f);  // 65.6 px -> 66
  EXPECT_FLOAT_EQ(state.finalPosition().z, -10.013f);
}

TEST(RoundCameraPos, AfterTheAxisLockTheMainCameraIsLockedAndOnTheGrid) {
  testing::CameraFixture f;
  f.vcamObject->AddComponent<RoundCameraPos>();
  f.lock->axis = u'x';
  f.lock->position = 0.3f;  // off the grid: 9.6 px
  f.lock->SetupPlayerObject(f.player);
  // The lock places the camera 1.6 above the player. For 0.37 that is 1.97, or 63.04 px, which
  // rounds to 63.
  for (float y : {0.37f, 5.011f, 12.9f}) {
    f.player->transform().SetPosition({2.2f, y, 0});
    f.world.RunFrames(1);
    const Vector3 cam = f.CameraPosition();
    EXPECT_FLOAT_EQ(cam.x, 0.3125f);  // 10 px
    EXPECT_FLOAT_EQ(cam.y * 32.0f, std::nearbyint((y + 1.6f) * 32.0f)) << y;
    // The raw pose keeps the unrounded height, so the rounding never drifts.
    EXPECT_FLOAT_EQ(f.vcam->state().rawPosition.y, y + 1.6f);
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
