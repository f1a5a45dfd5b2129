// The bot on the real scenes, headless: it starts a run from the menu and
// climbs, through the same touch input a player uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bot.h"
#include "content/game_content.h"
#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {
namespace {

TEST(Bot, StartsARunFromTheMenuAndScores) {
  auto dir = std::filesystem::temp_directory_path() / "updraft-bot-test";
  std::filesystem::remove_all(dir);
  World world(WorldSettings{.seeded = true, .seed = 3, .dataDirectory = dir.string()});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  InstallBot(world);
  world.RunFrames(120);
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
  ASSERT_NE(ScoreManagerCtrl::instance, nullptr);
  int best = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    world.Frame(1 / 60.f);
    best = std::max(best, ScoreManagerCtrl::instance->currentScore);
  }
  EXPECT_GE(best, 3) << "the bot should climb past a few scoring heights";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace updraft
