#include "game/ui/touch_to_play_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/game/flow/flow_test_support.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;

/// A run manager, a countdown panel with its label, an info panel and the
/// behaviour, in a world whose preferences live in `dir`.
struct CountdownWorld {
  explicit CountdownWorld(const std::string& dir, bool continued, int count = 3)
      : world(WorldSettings{.seeded = false, .seed = 0, .dataDirectory = dir}) {
    manager = &world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
    // Has to be set before the frame at the end of this constructor, because the behaviour reads
    // the flag as it starts and then clears it.
    manager->enableCountDown = continued;
    panel = &world.CreateGameObject("Count Down");
    label = &world.CreateGameObject("Count", panel).AddComponent<Text>();
    info = &world.CreateGameObject("Info Panel");
    touch = &world.CreateGameObject("Touch To Play").AddComponent<TouchToPlayCtrl>();
    touch->countDownPanel = panel;
    touch->countDownTxt = label->gameObject();
    touch->touchToPlayPanel = info;
    touch->count = count;
    world.Frame(kFrame);  // starts
  }
  World world;
  ScoreManagerCtrl* manager;
  GameObject* panel;
  Text* label;
  GameObject* info;
  TouchToPlayCtrl* touch;
};

TEST(TouchToPlayCtrlTest, InfoPanelShowsOnTheFirstGameOnlyAndIsRecorded) {
  testing_flow::TempDir dir;
  {
    // The inner scope destroys this world before the next one opens the same folder, so the second
    // can know of the first game only through the stored preference.
    CountdownWorld first(dir.path(), false);
    EXPECT_TRUE(first.info->activeSelf());
    EXPECT_EQ(first.world.prefs().GetInt(TouchToPlayCtrl::kShowInfoPanelKey), 1);
    EXPECT_FALSE(first.panel->activeSelf()) << "no continue: no countdown";
    EXPECT_EQ(first.world.time().timeScale(), 1) << "the info panel does not stop the game";
  }
  CountdownWorld later(dir.path(), false);
  EXPECT_FALSE(later.info->activeSelf()) << "read back from the stored preference";
}

TEST(TouchToPlayCtrlTest, ContinueCountsDownOnRealTimeWhileTheGameStandsStill) {
  testing_flow::TempDir dir;
  CountdownWorld w(dir.path(), true);
  EXPECT_EQ(w.world.time().timeScale(), 0);
  EXPECT_FALSE(w.manager->enableCountDown) << "the flag is consumed";
  EXPECT_FALSE(w.info->activeSelf());
  EXPECT_EQ(w.label->text, "3");
  // Taken after the countdown has begun, to show that game time does not move until the panel
  // closes.
  const float gameTime = w.world.time().time();
  // Each number stays one real second (60 frames, or 61 where float rounding
  // puts the deadline just past the 60th), then the next one appears.
  std::string shown = w.label->text;
  int sinceChange = 0;
  std::vector<std::string> seen{shown};
  // Four numbers of at most 61 frames each make 244 frames, so a countdown that never ends fails
  // the checks below and does not hang the test.
  for (int frame = 0; frame < 4 * 61 && w.panel->activeSelf(); ++frame) {
    w.world.Frame(kFrame);
    ++sinceChange;
    // The step after "0" is seen by the panel closing, so that counts as a change too. It is timed
    // like the others, but adds no entry to the list of numbers.
    if (w.label->text != shown || !w.panel->activeSelf()) {
      EXPECT_GE(sinceChange, 60) << "after " << shown;
      EXPECT_LE(sinceChange, 61) << "after " << shown;
      shown = w.label->text;
      if (w.panel->activeSelf()) seen.push_back(shown);
      sinceChange = 0;
    }
    if (w.panel->activeSelf()) {
      EXPECT_EQ(w.world.time().timeScale(), 0);
      EXPECT_EQ(w.world.time().time(), gameTime) << "game time stands still";
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(w.world.time().timeScale(), 1) << "play resumes one second after \"0\"";
  EXPECT_FALSE(w.panel->activeSelf());
  EXPECT_FALSE(w.touch->showCountDown());
}

TEST(TouchToPlayCtrlTest, CountSettingsOfZeroAndBelow) {
  struct Case {
    int count;
    const char* shown;  // after the first step
    float resumesAfter;
  };
  // A count of 0 still shows "0" for its full second, so play resumes after about 1 s. A count of
  // -4 has no number to show and gives the time back within 0.05 s, about three frames.
  for (const Case& c : {Case{0, "0", 1.05f}, Case{-4, "", 0.05f}}) {
    testing_flow::TempDir dir;
    CountdownWorld w(dir.path(), true, c.count);
    EXPECT_EQ(w.label->text, c.shown) << "count " << c.count;
    testing_ui::RunSeconds(w.world, c.resumesAfter);
    EXPECT_EQ(w.world.time().timeScale(), 1) << "count " << c.count << " must not freeze the game for good";
  }
}

TEST(TouchToPlayCtrlTest, RestoresTheSavedTimeScale) {
  testing_flow::TempDir dir;
  World world(WorldSettings{.seeded = false, .seed = 0, .dataDirectory = dir.path()});
  // A value other than 1 tells restoring the saved scale apart from simply setting it to 1.
  world.time().SetTimeScale(0.5f);
  world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>().enableCountDown = true;
  auto& touch = world.CreateGameObject("Touch To Play").AddComponent<TouchToPlayCtrl>();
  // No panel, label or info object is assigned here, so the countdown also has to work with empty
  // handles.
  touch.count = 0;
  world.Frame(kFrame);
  EXPECT_EQ(world.time().timeScale(), 0);
  testing_ui::RunSeconds(world, 1.05f);
  EXPECT_EQ(world.time().timeScale(), 0.5f);
}

TEST(TouchToPlayCtrlTest, ACountdownCutOffByAnUnloadGivesTheTimeBack) {
  testing_flow::TempDir dir;
  CountdownWorld w(dir.path(), true);
  // The countdown is still at "3" and holds the time at 0. Nothing else would start the time again
  // once its owner is gone.
  w.world.Destroy(w.touch->gameObject());
  w.world.Frame(kFrame);
  EXPECT_EQ(w.world.time().timeScale(), 1);
}

TEST(TouchToPlayCtrlTest, InfoButtonWithoutAContinueArmsNothingVisible) {
  testing_flow::TempDir dir;
  CountdownWorld w(dir.path(), false);
  w.touch->OnTouchToPlayButtonClick();
  EXPECT_FALSE(w.info->activeSelf());
  // A countdown armed by the press would have stopped the time and shown a number well within
  // these two seconds.
  testing_ui::RunSeconds(w.world, 2);
  EXPECT_EQ(w.label->text, "");
  EXPECT_EQ(w.world.time().timeScale(), 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
