#include "game/ui/score_pop_ctrl.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/game/ui/ui_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_ui::kFrame;

TEST(ScorePopCtrl, AChangedScorePopsAndSettlesAlsoWhilePaused) {
  World world;
  GameObject& label = world.CreateGameObject("Score");
  auto& text = label.AddComponent<Text>();
  text.SetText("0");
  auto& pop = label.AddComponent<ScorePopCtrl>();
  // These frames let the control take "0" as its starting value, so that only the later "1" counts
  // as a change.
  world.RunFrames(5, kFrame);
  EXPECT_FLOAT_EQ(testing_ui::ScaleX(label), 1.0f) << "the first value does not pop";
  world.time().SetTimeScale(0);
  text.SetText("1");
  world.Frame(kFrame);
  const float first = testing_ui::ScaleX(label);
  // The pop is at its largest at time zero and may already have shrunk a little within this frame.
  EXPECT_GT(first, 1.2f);
  EXPECT_LE(first, pop.popScale);
  world.Frame(kFrame);
  EXPECT_LT(testing_ui::ScaleX(label), first) << "shrinking back";
  testing_ui::RunSeconds(world, pop.duration + 0.05f);
  EXPECT_FLOAT_EQ(testing_ui::ScaleX(label), 1.0f);
  EXPECT_FLOAT_EQ(pop.ScaleAt(0), pop.popScale);
  EXPECT_FLOAT_EQ(pop.ScaleAt(pop.duration), 1.0f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
