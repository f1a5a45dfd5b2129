#include "game/ui/ui_menu_ctrl.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/score_text.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"
#include "tests/game/flow/flow_test_support.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;
using testing_ui::RunSeconds;

/// The in-game menu with its four buttons and score label, a sound player and
/// a run manager.
struct MenuWorld {
  // The handles are filled before the one frame at the end, because the menu sets up its buttons
  // and registers the score label as it starts. A test that needs another starting state has to
  // build its own world.
  explicit MenuWorld(const std::string& dir) : world(WorldSettings{.seeded = false, .seed = 0, .dataDirectory = dir}) {
    audio = &world.CreateGameObject("Audio Manager").AddComponent<AudioManagerCtrl>();
    manager = &world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
    GameObject& canvas = world.CreateGameObject("In-Game Menu");
    canvas.AddComponent<UITweenerCtrl>();
    menu = &canvas.AddComponent<UIMenuCtrl>();
    menu->muteAudioGameObj = world.CreateGameObject("Sound Off", &canvas);
    menu->enableAudioGameObj = world.CreateGameObject("Sound On", &canvas);
    menu->playGameBtnObj = world.CreateGameObject("Resume", &canvas);
    menu->pauseGameBtnObj = world.CreateGameObject("Pause", &canvas);
    score = &world.CreateGameObject("CurrentScore", &canvas).AddComponent<Text>();
    menu->scoreCalGameObj = score->gameObject();
    world.Frame(kFrame);
  }
  // These read the menu's own handles. mute() is the object shown while the sound is off and
  // enable() the one shown while it is on.
  GameObject& mute() { return *menu->muteAudioGameObj; }
  GameObject& enable() { return *menu->enableAudioGameObj; }
  GameObject& resume() { return *menu->playGameBtnObj; }
  GameObject& pause() { return *menu->pauseGameBtnObj; }

  World world;
  AudioManagerCtrl* audio;
  ScoreManagerCtrl* manager;
  UIMenuCtrl* menu;
  Text* score;
};

TEST(UIMenuCtrlTest, StartShowsTheRunningStateAndRegistersTheScoreLabel) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  EXPECT_TRUE(w.pause().activeSelf());
  EXPECT_FALSE(w.resume().activeSelf());
  EXPECT_TRUE(w.enable().activeSelf());
  EXPECT_FALSE(w.mute().activeSelf());
  EXPECT_EQ(w.manager->currentScoreObj.Get(), &w.score->gameObject());
  EXPECT_EQ(w.score->text, ScoreText(0));
}

TEST(UIMenuCtrlTest, ContinuedRunShowsItsCarriedScoreAtOnce) {
  testing_flow::TempDir dir;
  World world(WorldSettings{.seeded = false, .seed = 0, .dataDirectory = dir.path()});
  world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>().currentScore = 57;
  auto& menu = world.CreateGameObject("In-Game Menu").AddComponent<UIMenuCtrl>();
  Text& label = world.CreateGameObject("CurrentScore").AddComponent<Text>();
  menu.scoreCalGameObj = label.gameObject();
  world.Frame(kFrame);
  EXPECT_EQ(label.text, ScoreText(57));
}

TEST(UIMenuCtrlTest, PauseActsAfterThePressAnimationAndResumeAtOnce) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  w.menu->OnPauseButtonClicked();
  // Eleven frames are 0.183 s, just short of the 0.2 s delay, and the twelfth reaches it.
  w.world.RunFrames(11, kFrame);
  EXPECT_EQ(w.world.time().timeScale(), 1);
  w.world.RunFrames(1, kFrame);
  EXPECT_EQ(w.world.time().timeScale(), 0) << "0.2 s after the press";
  EXPECT_FALSE(w.pause().activeSelf());
  EXPECT_TRUE(w.resume().activeSelf());
  EXPECT_TRUE(w.menu->isPaused());

  w.menu->OnPlayButtonClicked();
  // Checked without running a frame, since resuming takes effect inside the call.
  EXPECT_EQ(w.world.time().timeScale(), 1);
  EXPECT_TRUE(w.pause().activeSelf());
  EXPECT_FALSE(w.resume().activeSelf());
}

TEST(UIMenuCtrlTest, PauseDuringTheCountdownTakesEffectAfterIt) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  // The manager has already started, but the countdown behaviour is added only below, so it still
  // finds the flag in its first frame.
  w.manager->enableCountDown = true;
  auto& touch = w.world.CreateGameObject("Touch To Play").AddComponent<TouchToPlayCtrl>();
  touch.count = 0;
  w.world.Frame(kFrame);
  ASSERT_EQ(w.world.time().timeScale(), 0);
  w.menu->OnPauseButtonClicked();
  // The countdown lasts one second and the press's delay does not advance during it. About 0.05 s
  // of the delay has passed here, and the next 0.2 s completes it.
  RunSeconds(w.world, 1.05f);
  EXPECT_EQ(w.world.time().timeScale(), 1) << "the countdown ended and gave the time back";
  RunSeconds(w.world, 0.2f);
  EXPECT_EQ(w.world.time().timeScale(), 0) << "then the pause";
  // A pause that had acted during the countdown would have saved 0, and resuming would then have
  // left the game frozen.
  EXPECT_EQ(w.menu->timeScale, 1) << "saving the running time scale";
}

TEST(UIMenuCtrlTest, SoundSwitchWritesThePreferenceAndSwapsTheButtons) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  // This handler belongs to the button shown while the sound is on, so pressing it switches the
  // sound off.
  w.menu->OnAudioOnButtonClicked();
  RunSeconds(w.world, 0.2f);
  EXPECT_FALSE(w.audio->isAudioOn);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(w.world.prefs().GetInt(AudioManagerCtrl::kAudioOnKey, -1), 0);
  EXPECT_TRUE(w.mute().activeSelf());
  EXPECT_FALSE(w.enable().activeSelf());

  w.menu->OnMuteButtonClicked();
  RunSeconds(w.world, 0.2f);
  EXPECT_TRUE(w.audio->isAudioOn);
  EXPECT_EQ(w.world.prefs().GetInt(AudioManagerCtrl::kAudioOnKey, -1), 1);
  EXPECT_TRUE(w.enable().activeSelf());
}

TEST(UIMenuCtrlTest, SoundOffPressedWhilePausedWaitsForTheResume) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  w.menu->OnPauseButtonClicked();
  RunSeconds(w.world, 0.2f);
  ASSERT_EQ(w.world.time().timeScale(), 0);
  w.menu->OnAudioOnButtonClicked();
  RunSeconds(w.world, 0.1f);
  // The animation runs in real time and is at its smallest 0.1 s after the press, while the switch
  // itself waits for game time.
  EXPECT_NEAR(testing_ui::ScaleX(w.enable()), 0.9f, 1e-3f) << "the press animation plays at once";
  // Two real seconds add no game time, so the switch must still be waiting.
  RunSeconds(w.world, 2);
  EXPECT_TRUE(w.audio->isAudioOn);
  w.menu->OnPlayButtonClicked();
  RunSeconds(w.world, 0.2f);
  EXPECT_FALSE(w.audio->isAudioOn);
  EXPECT_TRUE(w.pause().activeSelf()) << "showing the buttons leaves the pause pair running";
}

TEST(UIMenuCtrlTest, SoundOffSurvivesARestart) {
  testing_flow::TempDir dir;
  {
    // The first world is destroyed at the end of this scope, so the second learns of the setting
    // only from the stored preference.
    MenuWorld first(dir.path());
    first.menu->OnAudioOnButtonClicked();
    RunSeconds(first.world, 0.2f);
  }
  MenuWorld second(dir.path());
  EXPECT_TRUE(second.mute().activeSelf());
  EXPECT_FALSE(second.enable().activeSelf());
}

TEST(UIMenuCtrlTest, AMenuUnloadedWhilePausedGivesTheTimeBack) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  w.menu->OnPauseButtonClicked();
  RunSeconds(w.world, 0.2f);
  ASSERT_EQ(w.world.time().timeScale(), 0);
  // The resume button goes away with the menu, so the menu itself has to restore the time scale
  // when it is destroyed.
  w.world.Destroy(w.menu->gameObject());
  w.world.Frame(kFrame);
  EXPECT_EQ(w.world.time().timeScale(), 1) << "the next scene must not start frozen";
}

TEST(UIMenuCtrlTest, APressWhoseMenuIsGoneDoesNothing) {
  testing_flow::TempDir dir;
  MenuWorld w(dir.path());
  w.menu->OnPauseButtonClicked();
  // The press is still within its 0.2 s delay here. If it acted later, it would stop the time with
  // no menu left to start it again.
  w.world.Destroy(w.menu->gameObject());
  RunSeconds(w.world, 0.5f);
  EXPECT_EQ(w.world.time().timeScale(), 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
