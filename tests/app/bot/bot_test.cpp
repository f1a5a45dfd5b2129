// The bot on the real scenes, headless: it starts a run from the menu by
// touching its buttons, climbs through the same touch input a player uses,
// and logs how each life ended.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/bot/bot.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(Bot, StartsARunFromTheMenuDismissesTheHowToPlayAndClimbs) {
  test_support::TempDir dir;
  World world(WorldSettings{.seeded = true, .seed = 3, .dataDirectory = dir.str()});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  InstallBot(world);
  world.RunFrames(240);
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
  // A fresh device shows the how-to-play panel; the bot's touch on its button closes it.
  auto* touch = world.FindObjectOfType<TouchToPlayCtrl>();
  ASSERT_NE(touch, nullptr);
  ASSERT_NE(touch->touchToPlayPanel.Get(), nullptr);
  EXPECT_FALSE(touch->touchToPlayPanel->activeInHierarchy());
  ASSERT_NE(ScoreManagerCtrl::instance, nullptr);
  int best = 0;
  for (int i = 0; i < 60 * 40; ++i) {
    world.Frame(1 / 60.f);
    best = std::max(best, ScoreManagerCtrl::instance->currentScore);
  }
  EXPECT_GE(best, 8) << "forty seconds of climbing";
}

TEST(Bot, FindsTheButtonWhereverItIsAndOnlyPressesWhatATouchReaches) {
  test_support::TempDir dir;
  World world(WorldSettings{.seeded = true, .seed = 3, .dataDirectory = dir.str()});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  GameObject* play = world.Find("Play Button");
  ASSERT_NE(play, nullptr);
  play->GetComponent<RectTransform>()->anchoredPosition = {150, 300};
  // A clear pane over the whole menu, drawn after the button, catches every touch.
  GameObject& pane = world.CreateGameObject("Pane", &play->transform().parent()->gameObject());
  pane.AddComponent<RectTransform>().StretchToParent();
  pane.AddComponent<Image>().color = Color(0, 0, 0, 0);
  InstallBot(world);
  world.RunFrames(240);
  EXPECT_EQ(world.activeSceneName(), "Menu") << "the covered button was not pressed";
  pane.SetActive(false);
  world.RunFrames(240);
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
}

TEST(Bot, TakesTheContinueAndClosesTheAdOnceTheRewardIsEarned) {
  test_support::TempDir dir;
  World world(WorldSettings{.seeded = true, .seed = 6, .dataDirectory = dir.str()});
  // The ad counts game time, so the test neither waits on nor races a real clock.
  SimulatedAdNetwork::Install(world, {.loadDelaySeconds = 0.5, .videoSeconds = 2, .closeAfterVideo = false, .worldClock = true});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  InstallBot(world);
  const std::vector<BotRun>* runs = BotRuns(world);
  while (runs->empty() && world.time().frameCount() < 600) world.Frame(1 / 60.f);
  world.RunFrames(300);
  // The character drops onto the remover below the view: the run is lost.
  GameObject* remover = world.FindWithTag("SpriteDestroyer");
  GameObject* player = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->playerObj.Get() : nullptr;
  ASSERT_TRUE(remover && player);
  player->transform().SetPosition(remover->transform().position());
  while ((runs->size() < 2 || !runs->back().continued) && world.time().frameCount() < 60 * 60 * 5)
    world.Frame(1 / 60.f);
  ASSERT_GE(runs->size(), 2u);
  EXPECT_TRUE((*runs)[0].ended);
  EXPECT_EQ((*runs)[0].death.cause, "fall");
  EXPECT_FALSE((*runs)[0].continued);
  EXPECT_TRUE(runs->back().continued);
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
}

// The bot plays long enough to score, then the life is ended for it, by a
// fall onto the remover or by a spike handed out onto the character: a
// stronger bot still has to log how each kind of death happened.
struct LostLife {
  const char* cause;
  const char* hazard;  // the pool that kills, empty for a fall
};

class BotDeaths : public testing::TestWithParam<LostLife> {};

TEST_P(BotDeaths, EveryLostLifeSaysHowItEnded) {
  const LostLife& lost = GetParam();
  test_support::TempDir dir;
  World world(WorldSettings{.seeded = true, .seed = 2, .dataDirectory = dir.str()});
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  InstallBot(world, {.takeContinue = false});
  const std::vector<BotRun>* runs = BotRuns(world);
  while (runs->empty() && world.time().frameCount() < 600) world.Frame(1 / 60.f);
  ASSERT_FALSE(runs->empty());
  world.RunFrames(60 * 15);
  ASSERT_FALSE(runs->front().ended) << "the bot lost its life before the test ended it";
  GameObject* player = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->playerObj.Get() : nullptr;
  ASSERT_NE(player, nullptr);
  if (*lost.hazard) {
    ASSERT_NE(ObjectPoolerCtrl::Instance, nullptr);
    GameObject* hazard = ObjectPoolerCtrl::Instance->SpawnFromPool(
        lost.hazard, player->transform().position(), IdentityRotation(), false, world.FindWithTag("SpawnerParent"), false);
    ASSERT_NE(hazard, nullptr);
  } else {
    GameObject* remover = world.FindWithTag("SpriteDestroyer");
    ASSERT_NE(remover, nullptr);
    player->transform().SetPosition(remover->transform().position());
  }
  for (int i = 0; i < 60 * 5 && !runs->front().ended; ++i) world.Frame(1 / 60.f);
  const BotRun& first = runs->front();
  ASSERT_TRUE(first.ended);
  EXPECT_EQ(first.death.cause, lost.cause);
  EXPECT_EQ(first.death.hazard, lost.hazard);
  EXPECT_GT(first.score, 0);
  EXPECT_GT(first.seconds, 10);
  ASSERT_FALSE(first.levelKinds.empty());
  EXPECT_EQ(first.levelKinds.front(), "BasicLevel");
}

INSTANTIATE_TEST_SUITE_P(Bot, BotDeaths,
                         testing::Values(LostLife{"fall", ""}, LostLife{"enemy", "Spike"}),
                         [](const testing::TestParamInfo<LostLife>& info) { return std::string(info.param.cause); });

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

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

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
