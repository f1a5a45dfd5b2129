// The shipped scenes: a continue bought with a rewarded video goes straight
// from the video into the reloaded run's countdown, and the game's music
// keeps quiet while the video plays.
#include <gtest/gtest.h>

#include "engine/ads/simulated_ad_network.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/audio_manager_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

SimulatedAdSettings QuickAds() {
  SimulatedAdSettings ads;
  ads.loadDelaySeconds = 0.01;
  ads.videoSeconds = 0.15;
  return ads;
}

AudioSource* Music() {
  AudioManagerCtrl* player = AudioManagerCtrl::instance;
  if (!player) return nullptr;
  for (const AudioManagerCtrl::Sound& s : player->sounds)
    if (s.name == "Music") return s.source.Get();
  return nullptr;
}

// The game-over page's content is on screen.
bool PageShown() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  GameObject* canvas = manager ? manager->CanvasGameOverObj.Get() : nullptr;
  Transform* content = canvas ? canvas->transform().Find("Content") : nullptr;
  return content && content->gameObject().activeInHierarchy();
}

SimulatedAdNetwork& Network(World& world) { return static_cast<SimulatedAdNetwork&>(AdNetwork::Of(world)); }

// Looks at every picture as it is drawn: frames that show the game-over
// page with no video over it.
class PictureWatch : public Behaviour {
 public:
  int pageWithoutVideo = 0;
  /// Pictures with neither the video nor the reloaded run's countdown: the old world.
  int oldWorld = 0;
  bool watching = false;

 protected:
  void OnOverlay() override {
    if (!watching || Network(world()).isShowing()) return;
    if (PageShown()) ++pageWithoutVideo;
    if (!(world().Find("Count") && world().time().timeScale() == 0)) ++oldWorld;
  }
};

// From the menu into a run, and out of it onto the game-over page with the continue ready.
void PlayAndLose(ShippedScene& s) {
  GameObject* play = s.world().Find("Play Button");
  ASSERT_NE(play, nullptr);
  s.Tap(*play);
  ASSERT_GT(s.StepUntilRealTime([&] { return s.world().activeSceneName() == "LevelVertical" &&
                                             s.world().Find("Loading Screen") == nullptr; },
                                600),
            0);
  if (GameObject* ok = s.world().Find("Ok Button")) s.Tap(*ok);
  ScoreManagerCtrl::instance->currentScore = 5;
  ScoreManagerCtrl::instance->GameOverPage();
  ASSERT_GT(s.StepUntilRealTime([&] {
    GameObject* button = s.world().Find("Continue Button");
    return button && button->GetComponent<Button>()->interactable;
  }, 240), 0);
}

TEST(AdScenario, TheRewardGoesStraightFromTheVideoToTheCountdown) {
  ShippedScene s(3, "Menu", QuickAds());
  PlayAndLose(s);
  s.Tap(*s.world().Find("Continue Button"));
  GameObject& watcher = s.world().CreateGameObject("Picture Watch");
  s.world().DontDestroyOnLoad(watcher);
  auto& watch = watcher.AddComponent<PictureWatch>();
  ASSERT_GT(s.StepUntilRealTime([&] { return Network(s.world()).isShowing(); }, 120), 0);
  watch.watching = true;
  // Every picture after the video shows the video or the reloaded run,
  // never the game-over page of the lost run.
  const int reached = s.StepUntilRealTime([&] {
    return s.world().Find("Count") != nullptr && s.world().time().timeScale() == 0;
  }, 600);
  ASSERT_GT(reached, 0) << "the reward reloads the run into its countdown";
  EXPECT_EQ(watch.pageWithoutVideo, 0) << "pictures of the game-over page between the video and the countdown";
}

TEST(AdScenario, TheFirstPictureAfterTheVideoIsTheCountdownNotThePlaceOfTheLoss) {
  ShippedScene s(3, "Menu", QuickAds());
  PlayAndLose(s);
  s.Tap(*s.world().Find("Continue Button"));
  GameObject& watcher = s.world().CreateGameObject("Picture Watch");
  s.world().DontDestroyOnLoad(watcher);
  auto& watch = watcher.AddComponent<PictureWatch>();
  ASSERT_GT(s.StepUntilRealTime([&] { return Network(s.world()).isShowing(); }, 120), 0);
  watch.watching = true;
  ASSERT_GT(s.StepUntilRealTime([&] {
    return s.world().Find("Count") != nullptr && s.world().time().timeScale() == 0;
  }, 600), 0);
  s.Step();
  EXPECT_EQ(watch.oldWorld, 0) << "pictures of the lost run's world between the video and the countdown";
}

TEST(AdScenario, TheAdsCloseButtonAndCountdownStayClearOfTheNotch) {
  ShippedScene s(3, "Menu", QuickAds());
  s.world().safeInsets() = {0, 140, 0, 60};  // a notch at the top, a bar at the bottom, in pixels
  PlayAndLose(s);
  s.Tap(*s.world().Find("Continue Button"));
  ASSERT_GT(s.StepUntilRealTime([&] { return Network(s.world()).isShowing(); }, 120), 0);
  s.Step();
  const float safeTop = static_cast<float>(s.world().screen().height - s.world().safeInsets().top);
  for (const char* name : {"Close", "Countdown"}) {
    GameObject* part = s.world().Find(name);
    ASSERT_NE(part, nullptr) << name;
    const Rect r = part->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_LE(r.yMax(), safeTop + 0.5f) << name << " sits under the notch";
    EXPECT_GE(r.y, static_cast<float>(s.world().safeInsets().bottom) - 0.5f) << name;
  }
}

TEST(AdScenario, TheMusicPausesWhileTheVideoPlaysAndComesBackAfter) {
  ShippedScene s(3, "Menu", QuickAds());
  ASSERT_NE(Music(), nullptr);
  PlayAndLose(s);
  ASSERT_TRUE(Music()->isPlaying());
  s.Tap(*s.world().Find("Continue Button"));
  ASSERT_GT(s.StepUntilRealTime([&] { return Network(s.world()).isShowing(); }, 120), 0);
  int loud = 0;
  s.StepUntilRealTime([&] {
    if (Network(s.world()).isShowing() && Music()->isPlaying()) ++loud;
    return !Network(s.world()).isShowing();
  }, 600);
  EXPECT_EQ(loud, 0) << "frames of music under the video";
  ASSERT_GT(s.StepUntilRealTime([&] { return Music()->isPlaying(); }, 30), 0) << "the music comes back";
}

TEST(AdScenario, WithSoundOffTheMusicStaysOffAfterTheVideo) {
  ShippedScene s(3, "Menu", QuickAds());
  PlayAndLose(s);
  AudioManagerCtrl::instance->isAudioOn = false;
  s.Step(2);
  ASSERT_FALSE(Music()->isPlaying());
  s.Tap(*s.world().Find("Continue Button"));
  ASSERT_GT(s.StepUntilRealTime([&] { return Network(s.world()).isShowing(); }, 120), 0);
  ASSERT_GT(s.StepUntilRealTime([&] { return !Network(s.world()).isShowing(); }, 600), 0);
  s.Step(30);
  EXPECT_FALSE(Music()->isPlaying());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
