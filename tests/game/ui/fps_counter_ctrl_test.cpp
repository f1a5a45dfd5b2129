#include "game/ui/fps_counter_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::string Line(float seconds) {
  char buffer[64];
  std::size_t n = FpsCounterCtrl::FormatLine(seconds, buffer, sizeof buffer);
  return std::string(buffer, n);
}

TEST(FpsCounterCtrlTest, LineFormat) {
  EXPECT_EQ(Line(0.02f), "20.0 ms (50 fps)");
  EXPECT_EQ(Line(1.0f / 60.0f), "16.7 ms (60 fps)");
  // Zero seconds has no reciprocal, so the rate must read 0 and not infinity.
  EXPECT_EQ(Line(0), "0.0 ms (0 fps)");
  char tiny[6];
  // Six bytes hold five characters and the terminator. The result counts what was written, not the
  // 16 characters of the full line.
  EXPECT_EQ(FpsCounterCtrl::FormatLine(0.02f, tiny, sizeof tiny), 5u);
  EXPECT_STREQ(tiny, "20.0 ");
}

TEST(FpsCounterCtrlTest, TextIsTwoPercentOfTheScreenHeight) {
  EXPECT_EQ(FpsCounterCtrl::FontSizeFor(1920), 38);
  EXPECT_EQ(FpsCounterCtrl::FontSizeFor(1000), 20);
  // 2 % of 49 is 0.98, which is cut to 0, not rounded up.
  EXPECT_EQ(FpsCounterCtrl::FontSizeFor(49), 0);
}

TEST(FpsCounterCtrlTest, PacingIsFixedAndNothingDrawnWhileTheSwitchIsOff) {
  World world;
  RenderSystem& render = RenderSystem::Of(world);
  auto& counter = world.CreateGameObject("Fps").AddComponent<FpsCounterCtrl>();
  EXPECT_EQ(world.device().targetFrameRate, 60);
  EXPECT_EQ(world.device().vSyncCount, 0);
  world.RunFrames(10, 0.02f);
  EXPECT_EQ(counter.deltaTime, 0) << "the average is frozen while off";
  EXPECT_TRUE(render.overlayList().batches.empty());
}

TEST(FpsCounterCtrlTest, AverageSettlesOnRealFrameTimesEvenWhilePaused) {
  World world;
  RenderSystem& render = RenderSystem::Of(world);
  auto& counter = world.CreateGameObject("Fps").AddComponent<FpsCounterCtrl>();
  counter.displayFPS = true;
  // With the time scale at 0, only unscaled frame times can lift the average.
  world.time().SetTimeScale(0);
  world.RunFrames(1, 0.02f);  // start
  world.RunFrames(22, 0.02f);
  EXPECT_GT(counter.deltaTime, 0.018f) << "within 10 % after 22 frames";
  EXPECT_LT(counter.deltaTime, 0.02f);
  EXPECT_FALSE(render.overlayList().batches.empty()) << "the line is drawn";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
