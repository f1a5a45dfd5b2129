// The shipped game scene on a desktop: the arrow and A/D keys and a
// controller's D-pad or stick steer (a finger still comes first), and
// Escape or P pauses the run and resumes it (a controller's Start:
// controller_scenario_test.cpp).
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/pause_screen_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::kFrameSeconds;
using test_support::ShippedScene;

struct SteerCase {
  Key key;
  float direction;
};

class KeySteering : public testing::TestWithParam<SteerCase> {};

TEST_P(KeySteering, HoldingTheKeyMovesTheCharacterSideways) {
  ShippedScene s;
  s.Step(10);
  Input::Of(s.world()).SetKey(GetParam().key, true);
  s.Step(2);
  const float x0 = s.playerPosition().x;
  s.Step(6);
  const float speed = (s.playerPosition().x - x0) / (6 * kFrameSeconds);
  EXPECT_NEAR(speed, GetParam().direction * s.character()->movementSpeed, 0.5f);
  Input::Of(s.world()).SetKey(GetParam().key, false);
  s.Step(2);
  const float x1 = s.playerPosition().x;
  s.Step(6);
  EXPECT_FLOAT_EQ(s.playerPosition().x, x1) << "released: no more steering";
}

INSTANTIATE_TEST_SUITE_P(Shipped, KeySteering,
                         testing::Values(SteerCase{Key::Right, 1}, SteerCase{Key::D, 1}, SteerCase{Key::Left, -1},
                                         SteerCase{Key::A, -1}, SteerCase{Key::GamepadRight, 1},
                                         SteerCase{Key::GamepadLeft, -1}));

TEST(KeyboardScenario, AFingerOnTheScreenComesBeforeTheKeys) {
  ShippedScene s;
  s.Step(10);
  Input::Of(s.world()).SetKey(Key::Right, true);
  s.Press(0.1f);
  s.Step(2);
  const float x0 = s.playerPosition().x;
  s.Step(6);
  EXPECT_LT(s.playerPosition().x, x0) << "the finger on the left half steers left";
}

class PauseKey : public testing::TestWithParam<Key> {};

TEST_P(PauseKey, PausesTheRunAndResumesIt) {
  ShippedScene s;
  s.Step(10);
  // The first-time info panel pauses the game itself; dismiss it as a player would.
  if (GameObject* ok = s.world().Find("Ok Button")) s.Tap(*ok);
  s.Step(2);
  ASSERT_EQ(s.world().time().timeScale(), 1);
  Input& input = Input::Of(s.world());
  auto press = [&] {
    input.SetKey(GetParam(), true);
    s.Step();
    input.SetKey(GetParam(), false);
    s.Step();
  };
  // The button's press animation plays first, as for a tap.
  press();
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 0; }, 30), 0);
  EXPECT_NE(s.world().Find("Resume Button"), nullptr);
  auto* screen = s.world().FindObjectOfType<PauseScreenCtrl>();
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(s.StepUntil([&] { return screen->shown(); }, 30), 0) << "the key opens the pause screen";
  const Vector3 held = s.playerPosition();
  s.Step(30);
  EXPECT_EQ(s.playerPosition(), held) << "nothing moves while paused";
  // The pause screen's dim does not swallow the key: it resumes as the
  // screen's resume button does, through the countdown.
  press();
  TouchToPlayCtrl* countdown = screen->countdown.Get();
  ASSERT_NE(countdown, nullptr);
  ASSERT_GT(s.StepUntil([&] { return countdown->showCountDown(); }, 30), 0) << "no countdown";
  EXPECT_FALSE(screen->shown());
  EXPECT_EQ(s.world().time().timeScale(), 0) << "still held while it counts";
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 1; }, 60 * 5), 0);
  EXPECT_NE(s.world().Find("Pause Button"), nullptr);
}

TEST_P(PauseKey, DoesNothingOnTheGameOverPage) {
  ShippedScene s;
  s.Step(10);
  if (GameObject* ok = s.world().Find("Ok Button")) s.Tap(*ok);
  s.Step(2);
  ScoreManagerCtrl::instance->GameOverPage();
  ASSERT_TRUE(s.gameOverShown());
  s.Step(60);  // the page has come in over the run's buttons
  const float scale = s.world().time().timeScale();
  Input& input = Input::Of(s.world());
  input.SetKey(GetParam(), true);
  s.Step();
  input.SetKey(GetParam(), false);
  s.Step(30);
  EXPECT_EQ(s.world().time().timeScale(), scale);
  GameObject* resume = s.world().Find("Resume Button");
  EXPECT_TRUE(resume == nullptr || !resume->activeInHierarchy()) << "the covered pause button was pressed";
}

INSTANTIATE_TEST_SUITE_P(Shipped, PauseKey, testing::Values(Key::Escape, Key::P));

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
