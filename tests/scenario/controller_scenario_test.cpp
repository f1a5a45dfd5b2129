// A game controller on the shipped scenes: A or Start presses the default
// choice of what shows (play, got it, continue, play again), and the
// how-to-play card names the controller while one is connected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/simulated_ad_network.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/ui_menu_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

void PressPadButton(ShippedScene& s, Key key) {
  Input::Of(s.world()).SetKey(key, true);
  s.Step();
  Input::Of(s.world()).SetKey(key, false);
  s.Step();
}

// The lines of the how-to-play card, top first.
std::vector<std::string> HowToPlayLines(World& world) {
  std::vector<std::string> out;
  GameObject* info = world.Find("Info Panel");
  Transform* panel = info ? info->transform().Find("Panel") : nullptr;
  if (!panel) return out;
  for (Transform* child : panel->children())
    if (child->gameObject().name() == "Line") out.push_back(child->gameObject().GetComponent<Text>()->text);
  return out;
}

bool GameOverContentShows() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  GameObject* canvas = manager ? manager->CanvasGameOverObj.Get() : nullptr;
  Transform* content = canvas ? canvas->transform().Find("Content") : nullptr;
  return content && content->gameObject().activeInHierarchy();
}

bool RunLoaded(ShippedScene& s) {
  return s.world().activeSceneName() == "LevelVertical" && s.world().Find("Loading Screen") == nullptr;
}

TEST(ControllerScenario, AOnTheMenuPlaysAndTheCardNamesTheControllerUntilItGoes) {
  ShippedScene s(3, "Menu");
  PressPadButton(s, Key::GamepadA);
  ASSERT_GT(s.StepUntil([&] { return RunLoaded(s); }, 600), 0) << "A pressed play";
  s.Step(5);
  ASSERT_NE(s.world().Find("Ok Button"), nullptr) << "the first run shows how to play";
  const std::vector<std::string> touchLines = HowToPlayLines(s.world());
  ASSERT_FALSE(touchLines.empty());

  Input::Of(s.world()).SetGamepadName("TEST PAD");
  s.Step();
  std::vector<std::string> lines = HowToPlayLines(s.world());
  ASSERT_EQ(lines.size(), touchLines.size());
  EXPECT_NE(lines.front().find("TEST PAD"), std::string::npos) << lines.front();
  EXPECT_NE(lines, touchLines);
  const std::string longName = "A CONTROLLER WITH A NAME FAR TOO LONG FOR THE CARD";
  Input::Of(s.world()).SetGamepadName(longName);
  s.Step();
  EXPECT_LT(HowToPlayLines(s.world()).front().size(), longName.size()) << "a long name is cut";
  Input::Of(s.world()).SetGamepadName("");
  s.Step();
  EXPECT_EQ(HowToPlayLines(s.world()), touchLines) << "unplugged: the touch text again";

  PressPadButton(s, Key::GamepadA);
  ASSERT_GT(s.StepUntil([&] { return s.world().Find("Ok Button") == nullptr; }, 60), 0) << "A pressed got it";
  EXPECT_FALSE(s.world().FindObjectOfType<UIMenuCtrl>()->isPaused()) << "and did not pause";
}

TEST(ControllerScenario, StartPausesARunAndResumesIt) {
  ShippedScene s;
  s.Step(10);
  if (s.world().Find("Ok Button")) PressPadButton(s, Key::GamepadA);
  s.Step(2);
  ASSERT_EQ(s.world().time().timeScale(), 1);
  PressPadButton(s, Key::GamepadStart);
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 0; }, 30), 0) << "paused";
  const Vector3 held = s.playerPosition();
  s.Step(30);
  EXPECT_EQ(s.playerPosition(), held);
  PressPadButton(s, Key::GamepadStart);
  // Resuming goes through the pause screen's countdown, a few seconds.
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 1; }, 60 * 5), 0) << "resumed";
  // Paused, A resumes as well: the pause screen's default choice.
  PressPadButton(s, Key::GamepadStart);
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 0; }, 30), 0);
  s.Step(30);  // the pause screen has come in
  PressPadButton(s, Key::GamepadA);
  EXPECT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 1; }, 60 * 5), 0);
}

SimulatedAdSettings ControllerQuickAds(double loadDelaySeconds) {
  SimulatedAdSettings ads;
  ads.loadDelaySeconds = loadDelaySeconds;
  ads.videoSeconds = 0.15;
  return ads;
}

// Into a run, past the card, and onto the game-over page.
void LoseARun(ShippedScene& s) {
  PressPadButton(s, Key::GamepadA);
  ASSERT_GT(s.StepUntilRealTime([&] { return RunLoaded(s); }, 600), 0);
  s.Step(5);
  if (s.world().Find("Ok Button")) PressPadButton(s, Key::GamepadA);
  ScoreManagerCtrl::instance->currentScore = 5;
  ScoreManagerCtrl::instance->GameOverPage();
  ASSERT_GT(s.StepUntil([] { return GameOverContentShows(); }, 120), 0);
}

TEST(ControllerScenario, StartOnTheGameOverPageTakesTheContinueRatherThanPausing) {
  ShippedScene s(3, "Menu", ControllerQuickAds(0.01));
  LoseARun(s);
  ASSERT_GT(s.StepUntilRealTime([&] {
    GameObject* button = s.world().Find("Continue Button");
    return button && button->GetComponent<Button>()->interactable;
  }, 240), 0);
  PressPadButton(s, Key::GamepadStart);
  auto& network = static_cast<SimulatedAdNetwork&>(AdNetwork::Of(s.world()));
  EXPECT_GT(s.StepUntilRealTime([&] { return network.isShowing(); }, 120), 0) << "the continue's video plays";
  EXPECT_FALSE(s.world().FindObjectOfType<UIMenuCtrl>()->isPaused());
}

TEST(ControllerScenario, WithoutTheContinueAPlaysAgain) {
  // The video never loads, so the continue cannot be taken.
  ShippedScene s(3, "Menu", ControllerQuickAds(1e6));
  LoseARun(s);
  PressPadButton(s, Key::GamepadA);
  ASSERT_GT(s.StepUntil([&] { return s.world().Find("Loading Screen") != nullptr; }, 60), 0) << "A pressed play again";
  ASSERT_GT(s.StepUntil([&] { return RunLoaded(s); }, 600), 0);
  EXPECT_FALSE(GameOverContentShows());
  EXPECT_EQ(ScoreManagerCtrl::instance->currentScore, 0) << "a new run";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
