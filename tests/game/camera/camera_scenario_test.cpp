// The real game scene, headless: the camera objects fit a 10-unit view, hold
// x, follow the climb without dropping back, and stay on the pixel grid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "content/game_content.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"
#include "engine/rig/camera_rig_system.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/camera/mesh_generator.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(CameraScenario, TheGameCameraFollowsTheClimbOnThePixelGrid) {
  World w(test_support::SeededSettings(3, (std::filesystem::temp_directory_path() / "updraft-camera-scenario").string()));
  w.screen() = {1080, 1920};
  CameraAxisLockCtrl::t = 0;
  RegisterGameScenes(w);
  w.LoadSceneNow("LevelVertical");
  w.RunFrames(1);
  GameObject* player = w.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  auto* lock = w.FindObjectOfType<CameraAxisLockCtrl>();
  ASSERT_NE(lock, nullptr);
  // The spawner registers the character; make sure of it whatever its state.
  lock->SetupPlayerObject(player);
  Camera* camera = Camera::main(w);
  ASSERT_NE(camera, nullptr);

  w.RunFrames(1);
  EXPECT_NEAR(camera->visibleSize().x, 10.0f, 1e-4f);
  auto* background = w.FindObjectOfType<MeshGenerator>();
  ASSERT_NE(background, nullptr);
  EXPECT_NEAR(background->width, 5.0f, 1e-4f);
  ASSERT_TRUE(background->GetComponent<MeshFilter>()->mesh);

  float lowest = camera->transform().position().y, highest = lowest, playerHighest = -1e9f;
  for (int frame = 0; frame < 240 && player->activeInHierarchy(); ++frame) {
    // A climb without steering: lift the character a few units now and then.
    if (frame % 60 == 59) player->transform().Translate({0, 4, 0});
    const float before = camera->transform().position().y;
    const bool shookBefore = CameraRigSystem::Of(w).impulses().activeCount() > 0;
    w.RunFrames(1);
    const Vector3 c = camera->transform().position();
    // A landing shakes the view by whole texels; between shakes x is held
    // and the view never drops back.
    const bool shaking = shookBefore || CameraRigSystem::Of(w).impulses().activeCount() > 0;
    if (!shaking) {
      EXPECT_EQ(c.x, 0.0f);
      EXPECT_GE(c.y, before) << "the view never drops back, frame " << frame;
    }
    EXPECT_EQ(c.x * 32.0f, std::nearbyint(c.x * 32.0f)) << frame;
    EXPECT_EQ(c.y * 32.0f, std::nearbyint(c.y * 32.0f)) << frame;
    lowest = std::min(lowest, c.y);
    highest = std::max(highest, c.y);
    playerHighest = std::max(playerHighest, player->transform().position().y);
  }
  EXPECT_GT(highest - lowest, 8.0f) << "the camera climbed with the character (highest " << playerHighest << ")";
  EXPECT_GT(RenderSystem::Of(w).stats().renderersDrawn, 0);
  CameraAxisLockCtrl::t = 0;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
