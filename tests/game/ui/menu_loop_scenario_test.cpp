// The real scenes, headless, driven by touches on the buttons' screen
// rectangles: menu -> game -> game over -> continue -> game over -> play
// again -> game over -> home.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/common_objects.h"
#include "content/game_content.h"
#include "content/menu_scene.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/nrbf_byte_array.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/score_text.h"
#include "tests/game/flow/flow_test_support.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;
using testing_ui::Tap;

class MenuLoopTest : public ::testing::Test {
 protected:
  /// As Start, with the menu's link addresses set (the shipped settings have none).
  void StartWithLinks(const std::string& photoUrl, const std::string& supportUrl) {
    Start(false, [photoUrl, supportUrl](World& w) {
      auto content = std::make_shared<ContentData>(LoadContentData());
      content->settings.instagramUrl = photoUrl;
      content->settings.youtubeUrl.clear();
      content->settings.patreonUrl = supportUrl;
      w.RegisterScene("Menu", [content](World& scene) { BuildMenuScene(scene, *content); });
    });
  }
  void Start(bool adsFail = false, const std::function<void(World&)>& registerMore = {}) {
    world = std::make_unique<World>(test_support::SeededSettings(3, dir.path()));
    SimulatedAdSettings ads;
    ads.loadDelaySeconds = 0.01;
    ads.videoSeconds = 0.02;
    ads.failLoads = adsFail;
    SimulatedAdNetwork::Install(*world, ads);
    RegisterGameScenes(*world);
    if (registerMore) registerMore(*world);
    world->LoadSceneNow(kFirstScene);
    world->Frame(kFrame);
  }
  /// Runs frames, letting real time pass for the ad network's worker, until
  /// `done` (false after about four seconds of frames).
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 240; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      world->Frame(kFrame);
    }
    return done();
  }
  GameObject& Need(const char* name) {
    GameObject* object = world->Find(name);
    EXPECT_NE(object, nullptr) << name << " is not on screen";
    if (!object) throw std::runtime_error(name);
    return *object;
  }
  std::string TextOf(const char* name) { return Need(name).GetComponent<Text>()->text; }
  bool InGame() {
    return world->activeSceneName() == "LevelVertical" && world->Find("Touch To Play") && !world->Find("Loading Screen");
  }
  /// The run ends (as the character's loss would end it) and the page comes in.
  void LoseWith(int score) {
    ScoreManagerCtrl::instance->currentScore = score;
    ScoreManagerCtrl::instance->GameOverPage();
    testing_ui::RunSeconds(*world, 0.5f);
    ASSERT_NE(world->Find("Home Button"), nullptr) << "the game-over page is up";
  }

  // Declared before the world so that it is destroyed after it, and the folder with the save store
  // outlasts its user.
  testing_flow::TempDir dir;
  std::unique_ptr<World> world;
};

TEST_F(MenuLoopTest, FirstLaunchShowsZeroAndALinkOpensAfterItsPressAnimation) {
  StartWithLinks("https://photos.test/updraft", "https://support.test/updraft");
  EXPECT_EQ(TextOf("HighScore"), ScoreText(0));
  testing_ui::RunSeconds(*world, 0.5f);  // the link buttons have popped in
  Tap(*world, Need("Photo Button"));
  world->RunFrames(10, kFrame);
  EXPECT_TRUE(world->device().openedUrls().empty()) << "not during the press animation";
  world->RunFrames(3, kFrame);
  ASSERT_EQ(world->device().openedUrls().size(), 1u);
  EXPECT_EQ(world->device().openedUrls()[0], "https://photos.test/updraft");
}

TEST_F(MenuLoopTest, ALinkWithoutAnAddressHasNoButton) {
  StartWithLinks("", "https://support.test/updraft");
  EXPECT_EQ(world->Find("Photo Button"), nullptr);
  EXPECT_EQ(world->Find("Video Button"), nullptr);
  EXPECT_NE(world->Find("Support Button"), nullptr);
  EXPECT_NE(world->Find("Links Caption"), nullptr);
}

TEST_F(MenuLoopTest, TheShippedMenuShowsNoLinkToAPageThatDoesNotExist) {
  Start();
  // The shipped settings name no page of the game's own yet: no button, no caption.
  for (const char* name : {"Photo Button", "Video Button", "Support Button", "Links Caption"})
    EXPECT_EQ(world->Find(name), nullptr) << name;
}

TEST_F(MenuLoopTest, MenuGameOverContinueOnceThenPlayAgainAndHome) {
  Start();
  Tap(*world, Need("Play Button"));
  ASSERT_TRUE(RunUntil([&] { return InGame(); })) << "the game scene loads behind the loading screen";
  Tap(*world, Need("Ok Button"));
  EXPECT_EQ(world->Find("Info Panel"), nullptr) << "the first-time info panel is dismissed";

  LoseWith(57);
  EXPECT_EQ(TextOf("Run Score"), ScoreText(57));
  EXPECT_EQ(TextOf("HighScore"), ScoreText(57));
  ASSERT_TRUE(RunUntil([&] { return Need("Continue Button").GetComponent<Button>()->interactable; }));
  Tap(*world, Need("Continue Button"));
  ASSERT_TRUE(RunUntil([&] { return world->time().timeScale() == 0 && world->Find("Count"); }))
      << "the reward reloads the game scene into the countdown";
  EXPECT_EQ(TextOf("Count"), "3");
  EXPECT_EQ(TextOf("CurrentScore"), ScoreText(57)) << "the score carries over";
  EXPECT_EQ(world->Find("Info Panel"), nullptr) << "shown once per device";
  testing_ui::RunSeconds(*world, 4.1f);
  EXPECT_EQ(world->time().timeScale(), 1) << "play resumes after \"0\"";

  LoseWith(60);
  EXPECT_EQ(world->Find("Continue Button"), nullptr) << "one continue per run";
  Tap(*world, Need("Play Again Button"));
  ASSERT_TRUE(RunUntil([&] { return InGame() && world->Find("Pause Button"); }));
  EXPECT_EQ(TextOf("CurrentScore"), ScoreText(0));
  LoseWith(12);
  EXPECT_NE(world->Find("Continue Button"), nullptr) << "a new run offers the continue again";

  Tap(*world, Need("Home Button"));
  world->Frame(kFrame);
  EXPECT_EQ(world->activeSceneName(), "Menu");
  EXPECT_EQ(world->Find("Loading Screen"), nullptr) << "home loads the menu directly";
  EXPECT_EQ(TextOf("HighScore"), ScoreText(60)) << "the best score, read again from the save store";
  EXPECT_EQ(ScoreManagerCtrl::instance->currentScore, 0);
}

TEST_F(MenuLoopTest, ABestThatHoldsNoNumberIsKeptAndTheMenuSaysSoOnce) {
  using testing_flow::BytesOf;
  using testing_flow::ShippedSettings;
  // Decrypts with valid pad bytes, yet is no best: damage, not a best of 0.
  const Bytes damage = NrbfByteArray::Encode(
      DataEncryptCtrl::Encrypt("abc", BytesOf(ShippedSettings().saveKey), BytesOf(ShippedSettings().saveIv)));
  dir.Write("PL_DATA.dat", damage);
  Start();
  EXPECT_EQ(TextOf("HighScore"), ScoreText(0));
  EXPECT_EQ(TextOf("Save Notice"), "YOUR SAVED BEST COULD NOT BE READ\nIT IS KEPT AS PL_DATA.dat.damaged");
  EXPECT_EQ(ReadFileBytes(dir.File("PL_DATA.dat.damaged")), damage);
  Tap(*world, Need("Play Button"));
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  Tap(*world, Need("Ok Button"));
  LoseWith(9);
  Tap(*world, Need("Home Button"));
  world->Frame(kFrame);
  ASSERT_EQ(world->activeSceneName(), "Menu");
  EXPECT_EQ(TextOf("HighScore"), ScoreText(9));
  EXPECT_EQ(world->Find("Save Notice"), nullptr) << "told once";
  EXPECT_EQ(ReadFileBytes(dir.File("PL_DATA.dat.damaged")), damage) << "the kept copy stays";
}

TEST_F(MenuLoopTest, PauseAndResumeThroughTheirButtons) {
  Start();
  Tap(*world, Need("Play Button"));
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  Tap(*world, Need("Pause Button"));
  testing_ui::RunSeconds(*world, 0.25f);
  EXPECT_EQ(world->time().timeScale(), 0);
  Tap(*world, Need("Resume Button"));
  // The run moves again after the resume's countdown.
  EXPECT_NE(world->Find("Pause Button"), nullptr);
  EXPECT_EQ(world->time().timeScale(), 0);
  testing_ui::RunSeconds(*world, 4.5f);
  EXPECT_EQ(world->time().timeScale(), 1);
}

TEST_F(MenuLoopTest, AFailedAdLoadLeavesTheContinueButtonUnusable) {
  Start(/*adsFail=*/true);
  Tap(*world, Need("Play Button"));
  ASSERT_TRUE(RunUntil([&] { return InGame(); }));
  LoseWith(5);
  GameObject& resume = Need("Continue Button");
  EXPECT_FALSE(resume.GetComponent<Button>()->interactable) << "greyed out: no ad to show";
  Tap(*world, resume);
  // Half a second of frames gives a wrongly accepted press time to show a video or reload the
  // scene.
  world->RunFrames(30, kFrame);
  EXPECT_EQ(world->activeSceneName(), "LevelVertical");
  // Still false, so the failed ad has not used up the run's one continue.
  EXPECT_FALSE(ScoreManagerCtrl::instance->showedRewaredAds);
  EXPECT_NE(world->Find("Home Button"), nullptr) << "the page stays as it was";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
