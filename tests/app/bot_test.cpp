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

namespace updraft {
namespace {

struct RunResult {
  Vector3 player{0, 0, 0};
  int score = -1;
  std::size_t objects = 0;
  /// Every active object's place, folded into one number: any difference in
  /// the level laid out or in where things moved shows here.
  double layout = 0;
};

RunResult PlayHeadless(std::uint32_t seed, const std::string& dir) {
  std::filesystem::remove_all(dir);
  World world(WorldSettings{.seeded = true, .seed = seed, .dataDirectory = dir});
  RegisterGameScenes(world);
  world.LoadSceneNow("LevelVertical");
  InstallBot(world);
  world.RunFrames(900);
  RunResult r;
  if (GameObject* p = world.FindWithTag("Player")) r.player = p->transform().position();
  if (ScoreManagerCtrl::instance) r.score = ScoreManagerCtrl::instance->currentScore;
  r.objects = world.objects().size();
  for (const auto& o : world.objects())
    if (o->activeInHierarchy()) {
      const Vector3 q = o->transform().position();
      r.layout = r.layout * 1.000001 + q.x * 3.0 + q.y;
    }
  std::filesystem::remove_all(dir);
  return r;
}

TEST(Replay, AHeadlessRunIsAPureFunctionOfItsSeedAndInput) {
  const std::string dir = (std::filesystem::temp_directory_path() / "updraft-replay-test").string();
  RunResult a = PlayHeadless(21, dir);
  RunResult b = PlayHeadless(21, dir);
  EXPECT_EQ(a.player, b.player);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.layout, b.layout);
  RunResult other = PlayHeadless(22, dir);
  EXPECT_NE(a.layout, other.layout) << "another seed lays out another climb";
}

}  // namespace
}  // namespace updraft
