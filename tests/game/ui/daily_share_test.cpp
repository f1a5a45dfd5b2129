// SHARE after a daily climb: the line for a table of runs, and the shipped
// game-over page, which offers the button after a daily run only, hands the
// line to the device and says so for a moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/score_text.h"
#include "game/flow/share_line.h"
#include "game/ui/daily_share_ctrl.h"
#include "game/ui/main_menu_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

TEST(DailyShareLine, NamesTheGameTheDayTheScoreAndTheKindsReached) {
  struct Case {
    DayNumber day;
    int score;
    std::vector<std::string_view> kinds;
    std::string line;
  };
  const Case cases[] = {
      {20821, 123, {"BasicLevel", "TrapLevel"}, "Updraft daily climb 2027-01-03: " + ScoreText(123) + " points, through BasicLevel, TrapLevel"},
      {20821, 1, {"BasicLevel"}, "Updraft daily climb 2027-01-03: " + ScoreText(1) + " point, through BasicLevel"},
      {20819, 0, {}, "Updraft daily climb 2027-01-01: " + ScoreText(0) + " points"},
      {19782, 57, {"BasicLevel", "LazerLevel", "BasicLevel", "LazerLevel", "PatrolLevel"},
       "Updraft daily climb 2024-02-29: " + ScoreText(57) + " points, through BasicLevel, LazerLevel, PatrolLevel"},
  };
  for (const Case& c : cases) EXPECT_EQ(DailyShareLine(c.day, c.score, c.kinds), c.line);
}

/// From the shipped menu into a run (DAILY or PLAY) and onto its game-over page.
void PlayToGameOver(ShippedScene& s, bool daily) {
  DailyClimb::Of(s.world()).clock = [] { return std::int64_t{20821} * 86400 + 7200; };
  s.Step(5);
  auto* menu = s.world().FindObjectOfType<MainMenuCtrl>();
  ASSERT_NE(menu, nullptr);
  if (daily) menu->onClickDailyBtn();
  else menu->onClickPlayBtn();
  ASSERT_GT(s.StepUntil([&] { return s.world().activeSceneName() == "LevelVertical"; }, 600), 0);
  if (GameObject* ok = s.world().Find("Ok Button")) s.Tap(*ok);
  s.Step(10);
  ScoreManagerCtrl::instance->currentScore = 42;
  ScoreManagerCtrl::instance->GameOverPage();
  s.Step(30);
}

TEST(DailyShareScenario, AfterADailyRunShareCopiesTheLineAndSaysSo) {
  ShippedScene s(5, "Menu");
  PlayToGameOver(s, true);
  GameObject* button = s.world().Find("Share Button");
  ASSERT_NE(button, nullptr) << "SHARE is on the page";
  auto* share = s.world().FindObjectOfType<DailyShareCtrl>();
  ASSERT_NE(share, nullptr);
  s.Tap(*button);
  ASSERT_EQ(s.world().device().sharedTexts().size(), 1u);
  const std::string& line = s.world().device().sharedTexts()[0];
  EXPECT_EQ(line.rfind("Updraft daily climb 2027-01-03: " + ScoreText(42) + " points, through BasicLevel", 0), 0u) << line;
  const Text* label = share->labelTxtObj.Get()->GetComponent<Text>();
  EXPECT_EQ(label->text, "COPIED!");
  s.Step(3 * 60);
  EXPECT_EQ(label->text, "SHARE") << "the confirmation is short";
  EXPECT_EQ(DailyClimb::Of(s.world()).runBest(), 42) << "the day's best came with the page";
}

TEST(DailyShareScenario, ANormalRunOffersNoShare) {
  ShippedScene s(5, "Menu");
  PlayToGameOver(s, false);
  EXPECT_EQ(s.world().Find("Share Button"), nullptr);
  EXPECT_NE(s.world().Find("Play Again Button"), nullptr);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
