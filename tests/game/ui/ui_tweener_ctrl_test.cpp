#include "game/ui/ui_tweener_ctrl.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;
using testing_ui::ScaleX;

class UITweenerCtrlTest : public ::testing::Test {
 protected:
  UITweenerCtrlTest() {
    tweener = &world.CreateGameObject("Canvas").AddComponent<UITweenerCtrl>();
    tweener->type = Ease::Linear;
  }
  World world;
  // Points into an object held by world, so it must not be used once that object is destroyed.
  UITweenerCtrl* tweener;
};

TEST_F(UITweenerCtrlTest, PressAnimatesWhilePausedButItsActionWaitsForGameTime) {
  GameObject& button = world.CreateGameObject("Button");
  world.time().SetTimeScale(0);
  bool acted = false;
  tweener->OnClickAnimation(&button).AppendCallback([&] { acted = true; });

  world.RunFrames(6, kFrame);
  EXPECT_NEAR(ScaleX(button), 0.9f, 1e-4f);
  world.RunFrames(6, kFrame);
  EXPECT_NEAR(ScaleX(button), 1.0f, 1e-4f);
  world.RunFrames(60, kFrame);
  EXPECT_FALSE(acted) << "the action counts game time, which the pause stops";

  world.time().SetTimeScale(1);
  // The 72 paused frames counted for nothing: 11 frames make 0.183 s, and the twelfth completes
  // 0.2 s.
  world.RunFrames(11, kFrame);
  EXPECT_FALSE(acted);
  world.RunFrames(1, kFrame);
  EXPECT_TRUE(acted) << "0.2 s of game time after the press";
}

TEST_F(UITweenerCtrlTest, RevealGrowsObjectsOneAfterAnother) {
  GameObject& a = world.CreateGameObject("A");
  GameObject& b = world.CreateGameObject("B");
  GameObject& c = world.CreateGameObject("C");
  bool before = false;
  tweener->OnObjectsReveal({a, b, c}).AppendCallback([&] { before = true; });
  EXPECT_EQ(ScaleX(a), 0);
  EXPECT_EQ(ScaleX(b), 0);
  EXPECT_EQ(ScaleX(c), 0);

  world.RunFrames(3, kFrame);  // 0.05 s: the delayed call appends the growth steps
  EXPECT_TRUE(before) << "an action appended at once stands before the growth steps";
  EXPECT_EQ(ScaleX(a), 0);
  world.RunFrames(6, kFrame);  // 0.15 s
  EXPECT_NEAR(ScaleX(a), 1, 1e-4f);
  EXPECT_NEAR(ScaleX(b), 0, 1e-4f);
  world.RunFrames(6, kFrame);  // 0.25 s
  EXPECT_NEAR(ScaleX(b), 1, 1e-4f);
  EXPECT_NEAR(ScaleX(c), 0, 1e-4f);
  // Frame 20 is 0.333 s, about five sixths through the last object's turn from 0.25 s to 0.35 s.
  world.RunFrames(5, kFrame);
  EXPECT_LT(ScaleX(c), 1);
  world.RunFrames(1, kFrame);  // 0.35 s
  EXPECT_NEAR(ScaleX(c), 1, 1e-4f);
}

TEST_F(UITweenerCtrlTest, RevealStartedWhilePausedStaysHiddenUntilTheGameRuns) {
  GameObject& a = world.CreateGameObject("A");
  world.time().SetTimeScale(0);
  tweener->OnObjectsReveal({a});
  world.RunFrames(120, kFrame);
  EXPECT_EQ(ScaleX(a), 0);
  world.time().SetTimeScale(1);
  // Nine frames cover the whole 0.05 s delay (3) and one 0.1 s growth (6), so no paused time was
  // credited.
  world.RunFrames(9, kFrame);
  EXPECT_NEAR(ScaleX(a), 1, 1e-4f);
}

TEST_F(UITweenerCtrlTest, RevealSkipsObjectsDestroyedBeforeTheDelayEnds) {
  GameObject& a = world.CreateGameObject("A");
  GameObject& gone = world.CreateGameObject("Gone");
  tweener->OnObjectsReveal({gone, a});
  // Destroyed after the call but within the 0.05 s delay. If it still held its turn, the other
  // object would reach full size at frame 15, not 9.
  world.Destroy(gone);
  world.RunFrames(9, kFrame);
  EXPECT_NEAR(ScaleX(a), 1, 1e-4f) << "the missing object takes no turn";
}

TEST_F(UITweenerCtrlTest, PingPongPulsesBetweenItsStartAndFullSizeWhilePaused) {
  GameObject& label = world.CreateGameObject("Score");
  label.transform().SetLocalScale({0.85f, 0.85f, 0.85f});
  world.time().SetTimeScale(0);
  tweener->RevealPingPongText(&label);
  // Starting at the opposite extremes lets the first frame replace both values.
  float lowest = 1, highest = 0;
  // 150 frames are five half-second legs, so the pulse must repeat beyond its first return.
  for (int i = 0; i < 150; ++i) {
    world.Frame(kFrame);
    lowest = std::min(lowest, ScaleX(label));
    highest = std::max(highest, ScaleX(label));
    if (i == 29) {
      EXPECT_NEAR(ScaleX(label), 1.0f, 1e-4f);  // 0.5 s: full size
    }
    if (i == 59) {
      EXPECT_NEAR(ScaleX(label), 0.85f, 1e-4f);  // 1.0 s: back
    }
  }
  EXPECT_NEAR(lowest, 0.85f, 1e-3f);
  EXPECT_NEAR(highest, 1.0f, 1e-4f);
}

TEST_F(UITweenerCtrlTest, PressOnAMissingObjectStillTimesItsAction) {
  bool acted = false;
  tweener->OnClickAnimation(nullptr).AppendCallback([&] { acted = true; });
  world.RunFrames(11, kFrame);
  EXPECT_FALSE(acted);
  world.RunFrames(1, kFrame);
  EXPECT_TRUE(acted);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
