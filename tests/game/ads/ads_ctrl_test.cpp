#include "game/ads/ads_ctrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/ads/rewarded_ad.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world.h"
#include "game/ads/monetizer.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kFrame = 1.0f / 60.0f;

/// A game scene with a run manager and an ad controller on the simulated
/// network, whose loads and videos take a few real milliseconds.
class AdsCtrlTest : public ::testing::Test {
 protected:
  void Build(SimulatedAdSettings settings = Quick()) {
    world = std::make_unique<World>(WorldSettings{.seeded = false, .seed = 0, .dataDirectory = dir.path()});
    // Installed before the scene loads, because the controller makes its first request at
    // start-up.
    network = &SimulatedAdNetwork::Install(*world, settings);
    world->RegisterScene("LevelVertical", [this](World& w) {
      ++builds;
      w.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
      auto& ads = w.CreateGameObject("Ads Controller").AddComponent<AdsCtrl>();
      // The ids and the mode are set after AddComponent returns, so the first request has to come
      // later than the component's creation to carry them.
      ads.Android_Admob_interstitial_Rewarded_Video_ID = "test-unit";
      ads.PROD_ANDROID_ADMOB_REWARDED_INTERSTITIAL_VIDEO_ID = "production-unit";
      ads.testMode = testMode;
    });
    world->LoadSceneNow("LevelVertical");
    world->Frame(kFrame);
  }
  static SimulatedAdSettings Quick() {
    SimulatedAdSettings s;
    s.loadDelaySeconds = 0.01;
    s.videoSeconds = 0.02;
    return s;
  }
  /// Runs frames (real time passing) until `done` or two seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    // 400 passes of 5 ms make the two seconds. The sleep lets the network's real time pass; the
    // frame lets the game take in what has arrived.
    for (int i = 0; i < 400; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      world->Frame(kFrame);
    }
    // Looks once more, since the last frame may have fulfilled the condition.
    return done();
  }

  // Declared before world and so destroyed after it: the directory outlives the world that was
  // given its path.
  testing_flow::TempDir dir;
  std::unique_ptr<World> world;
  SimulatedAdNetwork* network = nullptr;
  bool testMode = true;
  int builds = 0;
};

TEST_F(AdsCtrlTest, RequestsUseTheUnitIdOfTheMode) {
  Build();
  ASSERT_NE(AdsCtrl::instance, nullptr);
  ASSERT_NE(AdsCtrl::instance->interstitalRewardAd, nullptr) << "the first request is made at start-up";
  EXPECT_EQ(AdsCtrl::instance->interstitalRewardAd->adUnitId(), "test-unit");
  // The mode is read when a request is made, so the ad already requested keeps its id and a new
  // request is needed to see the change.
  AdsCtrl::instance->testMode = false;
  AdsCtrl::instance->RequestInterstitialReward();
  EXPECT_EQ(AdsCtrl::instance->interstitalRewardAd->adUnitId(), "production-unit");
}

TEST_F(AdsCtrlTest, RewardStoresTheLevelArmsTheCountdownAndReloadsTheScene) {
  Build();
  ASSERT_TRUE(RunUntil([] { return AdsCtrl::instance->IsRewardAdReady(); }));
  ScoreManagerCtrl::instance->currentScore = 57;
  // Kept only to compare addresses later and not dereferenced, since the controller replaces this
  // ad.
  const RewardedAd* shown = AdsCtrl::instance->interstitalRewardAd.get();
  Monetizer& button = world->CreateGameObject("Button").AddComponent<Monetizer>();
  button.ShowInterstitalRewardedAds();
  EXPECT_TRUE(network->isShowing());

  // Build made the first load, so 2 means exactly one reload.
  ASSERT_TRUE(RunUntil([&] { return builds == 2; })) << "the active scene is loaded again";
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->showedRewaredAds);
  EXPECT_TRUE(manager->enableCountDown);
  EXPECT_EQ(manager->currentScore, 57) << "the survivor keeps the score across the reload";
  ASSERT_NE(AdsCtrl::instance, nullptr);
  EXPECT_NE(AdsCtrl::instance->interstitalRewardAd.get(), shown) << "the next ad is requested";
  EXPECT_TRUE(RunUntil([] { return AdsCtrl::instance->IsRewardAdReady(); }));
}

TEST_F(AdsCtrlTest, NotificationsFromAnotherThreadWaitForTheMainThread) {
  Build();
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  RewardedAd* ad = AdsCtrl::instance->interstitalRewardAd.get();
  std::thread sdk([ad] { ad->OnUserEarnedReward().Raise(Reward{"coins", 1}); });
  // After the join the event has certainly been raised, so a flag that is still false means the
  // handler is waiting for a frame, not that the reward is late.
  sdk.join();
  EXPECT_FALSE(manager->showedRewaredAds) << "nothing runs on the SDK's thread";
  EXPECT_EQ(builds, 1);
  world->Frame(kFrame);  // the hand-off runs the handler, which asks for the reload
  EXPECT_TRUE(manager->showedRewaredAds);
  world->Frame(kFrame);
  EXPECT_EQ(builds, 2);
}

TEST_F(AdsCtrlTest, ClosingBeforeTheRewardGivesNoContinueButLoadsANewAd) {
  SimulatedAdSettings s = Quick();
  // RunUntil gives up after two seconds, so a 30-second video cannot reach its reward within this
  // test.
  s.videoSeconds = 30;  // the user closes it long before the end
  Build(s);
  ASSERT_TRUE(RunUntil([] { return AdsCtrl::instance->IsRewardAdReady(); }));
  const RewardedAd* shown = AdsCtrl::instance->interstitalRewardAd.get();
  AdsCtrl::instance->ShowInterstitalRewardAd();
  ASSERT_TRUE(network->isShowing());
  network->CloseVideo();
  // A replaced ad shows that the close has been handled. Only then do the unset flags below mean
  // that no reward was given, rather than that the news is still on its way.
  ASSERT_TRUE(RunUntil([&] { return AdsCtrl::instance->interstitalRewardAd.get() != shown; }));
  EXPECT_FALSE(ScoreManagerCtrl::instance->showedRewaredAds);
  EXPECT_FALSE(ScoreManagerCtrl::instance->enableCountDown);
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(RunUntil([] { return AdsCtrl::instance->IsRewardAdReady(); })) << "the continue can be pressed again";
}

TEST_F(AdsCtrlTest, AFailedLoadLeavesShowingHarmless) {
  SimulatedAdSettings s = Quick();
  s.failLoads = true;
  Build(s);
  int frames = 0;
  // The condition counts its own calls: it is false for the first 20 and true on the 21st, which
  // leaves 20 sleeps of 5 ms.
  RunUntil([&] { return ++frames > 20; });  // 100 ms: the failure (after 10 ms) has arrived
  EXPECT_FALSE(AdsCtrl::instance->IsRewardAdReady());
  AdsCtrl::instance->ShowInterstitalRewardAd();
  world->RunFrames(5, kFrame);
  EXPECT_FALSE(network->isShowing());
  EXPECT_FALSE(ScoreManagerCtrl::instance->showedRewaredAds);
  EXPECT_EQ(builds, 1);
}

TEST_F(AdsCtrlTest, ALaterCopyDestroysItselfAndTheFirstSurvives) {
  Build();
  AdsCtrl* first = AdsCtrl::instance;
  // This load runs the scene function again, which creates a second controller beside the
  // surviving one.
  world->LoadScene("LevelVertical");
  world->RunFrames(3, kFrame);
  EXPECT_EQ(AdsCtrl::instance, first);
  int controllers = 0;
  // The list can still hold destroyed objects, so these are skipped and only live controllers
  // count.
  for (const auto& o : world->objects())
    if (!o->isDestroyed() && o->GetComponent<AdsCtrl>()) ++controllers;
  EXPECT_EQ(controllers, 1);
}

TEST_F(AdsCtrlTest, TheMonetizerShowsTheLoadedAdAndWithoutAnAdControllerDoesNothing) {
  Build();
  ASSERT_TRUE(RunUntil([&] { return AdsCtrl::instance && AdsCtrl::instance->IsRewardAdReady(); }));
  Monetizer& button = world->CreateGameObject("Button").AddComponent<Monetizer>();
  // No controller reachable (as in a scene opened without one): the loaded ad stays unshown.
  AdsCtrl* controller = AdsCtrl::instance;
  // The pointer is cleared just for the press and the frames after it, then put back, so that the
  // checks below can use the same controller and its loaded ad.
  AdsCtrl::instance = nullptr;
  button.ShowInterstitalRewardedAds();
  world->RunFrames(2, kFrame);
  AdsCtrl::instance = controller;
  EXPECT_FALSE(network->isShowing());
  EXPECT_TRUE(controller->IsRewardAdReady());
  EXPECT_EQ(builds, 1);
  // With the controller back, the same press shows it.
  button.ShowInterstitalRewardedAds();
  EXPECT_TRUE(network->isShowing());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
