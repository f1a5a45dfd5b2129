#include "engine/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/rewarded_ad.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Records the frame in which EarlyFrame work began, which is after the hand-off.
struct FrameProbe : System {
  int order() const override { return -1000; }
  void EarlyFrame(World& world) override { lastFrame = world.time().frameCount(); }
  int lastFrame = 0;
};

SimulatedAdSettings Fast() {
  SimulatedAdSettings s;
  s.loadDelaySeconds = 0.02;
  s.videoSeconds = 0.1;
  return s;
}

// The ads are locals of the test bodies, so they go before this fixture does; their listeners
// capture the fixture and write to its members. network and probe are plain pointers that own
// nothing and stay null until Use.
class AdTest : public ::testing::Test {
 protected:
  void Use(SimulatedAdSettings settings) {
    network = &SimulatedAdNetwork::Install(*world, settings);
    probe = &world->AddSystem<FrameProbe>();
  }
  // Bounded: frames of real time until `done` or five seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is on the steady clock, not game time, so a condition that never comes true fails
    // the test instead of hanging it. The short sleep after each frame lets real delays, such as
    // the 20 ms load, run out over a few frames.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world->Frame(1 / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::unique_ptr<RewardedAd> MakeAd() {
    auto ad = std::make_unique<RewardedAd>(*world, "test-unit");
    RewardedAd* raw = ad.get();
    raw->OnAdLoaded().AddListener([this] { Record("loaded"); });
    raw->OnAdFailedToLoad().AddListener([this](const AdError&) { Record("failed"); });
    raw->OnUserEarnedReward().AddListener([this](const Reward& r) { Record("reward:" + r.type); });
    raw->OnAdClosed().AddListener([this] { Record("closed"); });
    return ad;
  }
  // The two flags only ever go from false to true, so one event on the wrong thread or too late in
  // a frame stays visible however many good ones follow.
  void Record(const std::string& what) {
    events.push_back(what);
    if (std::this_thread::get_id() != mainThread) offMainThread = true;
    // In the hand-off of frame N the probe still shows N - 1.
    if (probe->lastFrame == world->time().frameCount()) afterHandOff = true;
  }
  // Taps the middle of the button, with down and up in separate frames so that each is seen by a
  // frame of its own. A failed ASSERT here leaves only this helper; the calling test goes on.
  void PressCloseButton() {
    GameObject* close = network->closeButton();
    ASSERT_NE(close, nullptr);
    Rect r = close->GetComponent<RectTransform>()->GetScreenRect();
    Input::Of(*world).FingerDown(1, {r.x + r.width / 2, r.y + r.height / 2});
    world->Frame(1 / 60.0f);
    Input::Of(*world).FingerUp(1);
    world->Frame(1 / 60.0f);
  }

  std::unique_ptr<World> world = std::make_unique<World>();
  SimulatedAdNetwork* network = nullptr;
  FrameProbe* probe = nullptr;
  std::vector<std::string> events;
  std::thread::id mainThread = std::this_thread::get_id();
  bool offMainThread = false;
  bool afterHandOff = false;
};

TEST_F(AdTest, WatchedAdRewardsThenClosesOnTheMainThreadAtTheHandOff) {
  Use(Fast());
  auto ad = MakeAd();
  ad->LoadAd(AdRequest::Builder().Build());
  EXPECT_FALSE(ad->IsLoaded());
  ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
  ad->Show();
  EXPECT_TRUE(network->isShowing());
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(events.size(), 1u) << "nothing is raised inside Show";
  // The wait is for the event count, not for isShowing, so that reward and closed are both in the
  // list before their order is compared.
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "reward:Reward", "closed"}));
  EXPECT_FALSE(offMainThread);
  EXPECT_FALSE(afterHandOff);
  EXPECT_FALSE(network->isShowing());
  // The network reports that nothing is showing as soon as closed has arrived, but the canvas is
  // looked up only after one more frame.
  world->Frame(1 / 60.0f);
  EXPECT_EQ(world->Find("Simulated Ad"), nullptr) << "the video canvas is gone";
  ad->Show();
  EXPECT_FALSE(network->isShowing()) << "a shown ad is used up";
}

TEST_F(AdTest, ClosingEarlyRaisesOnlyClosed) {
  SimulatedAdSettings s = Fast();
  // Thirty seconds is far beyond RunUntil's five, so the video cannot end by itself and closed can
  // only come from the button.
  s.videoSeconds = 30;
  Use(s);
  auto ad = MakeAd();
  ad->LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
  ad->Show();
  world->Frame(1 / 60.0f);
  PressCloseButton();
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
  // Extra frames give a wrongly queued reward the chance to show up after closed.
  world->RunFrames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "closed"}));
}

// The video's canvas is made once and shown for every video: the second
// opens as the first did, with its own countdown and a close button that works.
TEST_F(AdTest, ASecondVideoOpensAsTheFirstDid) {
  SimulatedAdSettings s = Fast();
  s.videoSeconds = 30;
  Use(s);
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    events.clear();
    auto ad = MakeAd();
    ad->LoadAd(AdRequest::Builder().Build());
    ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
    EXPECT_EQ(world->Find("Simulated Ad"), nullptr) << "no video on screen before Show";
    ad->Show();
    world->Frame(1 / 60.0f);
    ASSERT_NE(world->Find("Simulated Ad"), nullptr);
    GameObject* countdown = world->Find("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "Reward in 30 s");
    PressCloseButton();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "closed"}));
    EXPECT_FALSE(network->isShowing());
    EXPECT_EQ(network->closeButton(), nullptr);
    world->Frame(1 / 60.0f);
    EXPECT_EQ(world->Find("Simulated Ad"), nullptr);
  }
}

TEST_F(AdTest, VideoThatWaitsForCloseRewardsFirst) {
  SimulatedAdSettings s = Fast();
  s.closeAfterVideo = false;
  Use(s);
  auto ad = MakeAd();
  ad->LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
  ad->Show();
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
  world->RunFrames(5);
  // The reward is already in, yet the video stays up: with closeAfterVideo off, only the button
  // ends it.
  EXPECT_TRUE(network->isShowing());
  PressCloseButton();
  PressCloseButton();  // a second press on a closing video changes nothing
  ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }));
  world->RunFrames(5);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "reward:Reward", "closed"}));
}

TEST_F(AdTest, FailedLoadLeavesTheAdNotLoaded) {
  SimulatedAdSettings s = Fast();
  s.failLoads = true;
  Use(s);
  auto ad = MakeAd();
  ad->LoadAd(AdRequest::Builder().Build());
  // Waits for an event because IsLoaded stays false after a failure and would run into the time
  // limit.
  ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(network->isShowing());
}

TEST_F(AdTest, LoadRequestedAgainWhileLoadingCompletesOnce) {
  Use(Fast());
  auto ad = MakeAd();
  ad->LoadAd(AdRequest::Builder().Build());
  ad->LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(RunUntil([&] { return ad->IsLoaded(); }));
  // 60 ms is three times the load delay, so a second load started by the repeated request would
  // have finished by now, and the three frames would deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  world->RunFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
}

TEST_F(AdTest, DroppingALoadingAdCancelsItsNotification) {
  Use(Fast());
  auto dropped = MakeAd();
  dropped->LoadAd(AdRequest::Builder().Build());
  // Destroyed with its load still pending. The listeners write to the fixture, not to the ad, so a
  // notification that slipped through would still appear in events.
  dropped.reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  world->RunFrames(3);
  EXPECT_TRUE(events.empty());
}

TEST_F(AdTest, RewardHandlerMayReplaceTheAdAndTheClosedStillArrives) {
  // The game's controller drops the shown ad for a new one inside its reward handler.
  Use(Fast());
  std::unique_ptr<RewardedAd> current = MakeAd();
  int closedOld = 0;
  current->OnAdClosed().AddListener([&] { ++closedOld; });
  current->OnUserEarnedReward().AddListener([&](const Reward&) {
    // This assignment destroys the ad whose reward event is being raised. The running handler must
    // survive that, because the next line still reads current through its capture, and the old
    // ad's closed listeners must survive until the video closes.
    current = MakeAd();
    current->LoadAd(AdRequest::Builder().Build());
  });
  current->LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(RunUntil([&] { return current->IsLoaded(); }));
  current->Show();
  // Only the first ad has the closedOld listener, so the count cannot come from its replacement.
  ASSERT_TRUE(RunUntil([&] { return closedOld == 1 && current->IsLoaded(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "reward:Reward", "closed", "loaded"}));
}

TEST(AdShutdownTest, WorldGoneWithAdsInFlightCallsNothing) {
  // Shared with the listener by value, so the counter lives as long as any copy of the callback.
  auto called = std::make_shared<int>(0);
  std::unique_ptr<RewardedAd> outliving;
  {
    World world;
    SimulatedAdSettings s;
    s.loadDelaySeconds = 0.01;
    s.videoSeconds = 0.01;
    SimulatedAdNetwork::Install(world, s);
    outliving = std::make_unique<RewardedAd>(world, "unit");
    outliving->OnAdLoaded().AddListener([called] { ++*called; });
    outliving->LoadAd(AdRequest::Builder().Build());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // posted, not yet drained
  }
  EXPECT_EQ(*called, 0);
  outliving->LoadAd(AdRequest::Builder().Build());  // the network is gone: ignored
  EXPECT_FALSE(outliving->IsLoaded());
  outliving.reset();
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
