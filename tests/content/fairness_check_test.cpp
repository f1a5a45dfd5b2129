// The rules the fairness check holds layouts to, from the shipped tuning:
// what the bot's sample of play measures by too.
#include "content/fairness_check.h"

#include <gtest/gtest.h>

#include "content/camera_content.h"
#include "content/game_tuning.h"
#include "content/level_objects.h"
#include "content/player_content.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kFrame = 1.0f / 60;

const GameTuning& Shipped() {
  static const GameTuning tuning =
      MakeGameTuning(LoadLevelContent(), LoadLevelObjects(), LoadPlayerContent(), LoadCameraContent());
  return tuning;
}

TEST(FairnessRules, FollowTheTuning) {
  const GameTuning& t = Shipped();
  const FairnessRules r = FairnessRules::Of(t, kFrame);
  EXPECT_FLOAT_EQ(r.frameStep, t.steering.sideSpeed * kFrame);
  EXPECT_FLOAT_EQ(r.MinWindow(), 2 * r.frameStep);
  EXPECT_FLOAT_EQ(r.halfWidth * 2, t.character.box.x);
  EXPECT_FLOAT_EQ(r.wrapLimit, t.steering.WrapLimit());
  // Stepped per frame, a launch tops out within a frame's rise of the unstepped one.
  EXPECT_NEAR(r.launchApex, t.jump.LaunchRise(), t.jump.launchSpeed * kFrame);
  EXPECT_LT(r.launchFeet.back(), 0);

  GameTuning faster = t;
  faster.steering.sideSpeed *= 2;
  EXPECT_FLOAT_EQ(FairnessRules::Of(faster, kFrame).MinWindow(), 2 * r.MinWindow());
}

TEST(FairnessRules, StandingRoomCountsEveryHazardInTheBand) {
  const FairnessRules r = FairnessRules::Of(Shipped(), kFrame);
  const float top = 0;
  // A platform two units wide: its window is the top plus the box either side, less the skin.
  const FairnessRules::Span window = r.LandingCentres(-1, 1);
  EXPECT_FLOAT_EQ(r.StandingRoom(-1, 1, top, {}), window.size());
  // Two boxes, each narrower than the platform, side by side over all of it.
  const std::vector<FairnessRules::Box> pair{{-1.2f, -0.1f, 0.3f, 0.6f}, {0.1f, 1.2f, 0.3f, 0.6f}};
  EXPECT_FALSE(r.RoomEnough(r.StandingRoom(-1, 1, top, pair)));
  // The same boxes above the band leave the whole window.
  const float above = r.height + r.mostFallInAFrame + 0.01f;
  const std::vector<FairnessRules::Box> high{{-1.2f, -0.1f, above, above + 0.3f}, {0.1f, 1.2f, above, above + 0.3f}};
  EXPECT_FLOAT_EQ(r.StandingRoom(-1, 1, top, high), window.size());
}

TEST(FairnessRules, AWindowOfTwoStepsIsEnoughAndLessIsNot) {
  const FairnessRules r = FairnessRules::Of(Shipped(), kFrame);
  const FairnessRules::Span window = r.LandingCentres(-1, 1);
  // A box on the right that leaves `room` of the window on its left.
  auto leaving = [&](float room) {
    const float blockedFrom = window.lo + room;
    const float x0 = blockedFrom + r.halfWidth + FairnessRules::kContactSkin;
    return r.StandingRoom(-1, 1, 0, {{x0, x0 + 5, 0.2f, 0.5f}});
  };
  EXPECT_NEAR(leaving(r.MinWindow()), r.MinWindow(), 1e-5f);
  EXPECT_TRUE(r.RoomEnough(leaving(r.MinWindow())));
  EXPECT_FALSE(r.RoomEnough(leaving(r.MinWindow() - 0.01f)));
  EXPECT_FALSE(r.RoomEnough(leaving(r.frameStep)));
}

TEST(FairnessRules, ReachIsTheSteppedApex) {
  const FairnessRules r = FairnessRules::Of(Shipped(), kFrame);
  EXPECT_TRUE(r.InReach(r.launchApex - 0.01f));
  EXPECT_FALSE(r.InReach(r.launchApex));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
