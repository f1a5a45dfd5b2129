#include "game/ui/game_over_menu_ctrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/score_text.h"
#include "game/ui/ui_tweener_ctrl.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;

struct PageWorld {
  // No frame runs in here, so a test can still set the manager's flags, or destroy a label, before
  // the page starts.
  PageWorld() {
    manager = &world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
    GameObject& canvas = world.CreateGameObject("GameOver");
    canvas.AddComponent<UITweenerCtrl>().type = Ease::Linear;
    page = &canvas.AddComponent<GameOverMenuCtrl>();
    score = &world.CreateGameObject("Run Score", &canvas).AddComponent<Text>();
    best = &world.CreateGameObject("HighScore", &canvas).AddComponent<Text>();
    resume = &world.CreateGameObject("Continue Button", &canvas);
    page->currentScoreTxtObj = score->gameObject();
    page->highScoreTxtObj = best->gameObject();
    page->rewardAdsObj = resume;
  }
  World world;
  ScoreManagerCtrl* manager;
  GameOverMenuCtrl* page;
  Text* score;
  Text* best;
  GameObject* resume;
};

TEST(GameOverMenuCtrlTest, StartRegistersTheCanvasAndHidesAUsedContinue) {
  PageWorld w;
  // The page reads this flag as it starts, so it has to be set before the first frame.
  w.manager->showedRewaredAds = true;
  w.world.Frame(kFrame);
  EXPECT_EQ(w.manager->CanvasGameOverObj.Get(), &w.page->gameObject());
  EXPECT_FALSE(w.resume->activeSelf());
  EXPECT_FALSE(w.manager->showedRewaredAds) << "consumed: the next run offers it again";
}

TEST(GameOverMenuCtrlTest, FillsTheLabelsAndPulsesTheScore) {
  PageWorld w;
  w.world.Frame(kFrame);
  w.manager->currentScore = 42;
  w.manager->highScore = 99;
  w.page->SetupVariables();
  EXPECT_EQ(w.score->text, ScoreText(42));
  EXPECT_EQ(w.best->text, ScoreText(99));
  EXPECT_FLOAT_EQ(testing_ui::ScaleX(w.score->gameObject()), 0.85f);
  testing_ui::RunSeconds(w.world, 0.5f);
  EXPECT_NEAR(testing_ui::ScaleX(w.score->gameObject()), 1.0f, 1e-4f);
}

TEST(GameOverMenuCtrlTest, NewBestOnlyForAScoreAboveTheBestTheSceneStartedWith) {
  struct Case {
    int bestBefore, score;
    bool celebrated;
  };
  const Case cases[] = {
      {30, 31, true},   // beaten by one
      {30, 30, false},  // a tie is no record
      {30, 12, false},
      {0, 0, false},    // a first run that scored nothing
      {0, 1, true},
  };
  for (const Case& c : cases) {
    PageWorld w;
    GameObject& mark = w.world.CreateGameObject("New Best", &w.page->gameObject());
    w.page->newBestObj = mark;
    // Keeping the page inactive through the first frame delays its start until highScore holds
    // bestBefore. Started earlier, it would take its best score from the empty store.
    w.page->gameObject().SetActive(false);
    w.world.Frame(kFrame);  // the run manager reads its (empty) save store first
    w.manager->highScore = c.bestBefore;
    w.page->gameObject().SetActive(true);
    w.world.Frame(kFrame);
    EXPECT_FALSE(mark.activeSelf()) << "hidden until a run ends";
    w.manager->currentScore = c.score;
    w.manager->GameOverPage();
    // The page has to compare with the best it saw at its start, because ending a run also raises
    // highScore. With 30 before and 31 scored, a comparison with the raised value would be 31
    // against 31 and look like a tie.
    EXPECT_EQ(w.page->showedNewBest(), c.celebrated) << c.bestBefore << " then " << c.score;
    EXPECT_EQ(mark.activeSelf(), c.celebrated) << c.bestBefore << " then " << c.score;
    if (c.celebrated) {
      EXPECT_FLOAT_EQ(testing_ui::ScaleX(mark), 0.0f) << "it pops in";
      testing_ui::RunSeconds(w.world, 0.3f);
      EXPECT_NEAR(testing_ui::ScaleX(mark), 1.0f, 1e-4f);
    }
  }
}

TEST(GameOverMenuCtrlTest, TheInfoPanelClosesWhenThePageOpens) {
  PageWorld w;
  GameObject& info = w.world.CreateGameObject("Info Panel");
  w.page->infoPanelObj = info;
  w.world.Frame(kFrame);
  EXPECT_TRUE(info.activeSelf()) << "left alone while the run goes on";
  w.manager->currentScore = 3;
  w.manager->GameOverPage();
  EXPECT_FALSE(info.activeSelf());
}

TEST(GameOverMenuCtrlTest, AMissingLabelIsSkipped) {
  PageWorld w;
  w.world.Destroy(w.best->gameObject());
  w.world.Frame(kFrame);
  w.manager->currentScore = 7;
  w.page->SetupVariables();
  EXPECT_EQ(w.score->text, ScoreText(7));
}

TEST(GameOverMenuCtrlTest, ContinueShowsTheAdOfTheControllerAndWithoutOneDoesNothing) {
  PageWorld w;
  SimulatedAdSettings quick;
  quick.loadDelaySeconds = 0.01;
  SimulatedAdNetwork& network = SimulatedAdNetwork::Install(w.world, quick);
  auto& ads = w.world.CreateGameObject("Ads").AddComponent<AdsCtrl>();
  // The ad loads in real time, not frame time, so the loop sleeps between frames. 400 turns of 5
  // ms give it at least two seconds before the assertion below fails.
  for (int i = 0; i < 400 && !ads.IsRewardAdReady(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    w.world.Frame(kFrame);
  }
  ASSERT_TRUE(ads.IsRewardAdReady());
  // Without a reachable controller the press shows nothing and changes nothing.
  AdsCtrl::instance = nullptr;
  w.page->ShowRewardAdd();
  w.world.RunFrames(3, kFrame);
  // The instance is static and shared, so it is put back before the second press, which has to
  // find the controller again.
  AdsCtrl::instance = &ads;
  EXPECT_FALSE(network.isShowing());
  EXPECT_TRUE(ads.IsRewardAdReady());
  // A granted reward would arm the countdown, so a false here shows that none was given.
  EXPECT_FALSE(w.manager->enableCountDown);
  EXPECT_TRUE(w.resume->activeSelf());
  // With it, the same press shows the video.
  w.page->ShowRewardAdd();
  EXPECT_TRUE(network.isShowing());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
