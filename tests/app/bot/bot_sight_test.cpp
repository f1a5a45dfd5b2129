// The bot on the shipped game scene sees only what the screen shows: nothing
// outside the view, a flight's end only from its blinking, and platforms
// only by how they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/bot.h"
#include "app/bot/bot_planner.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

TEST(BotSight, TheBotSeesNothingOutsideTheViewButPlatformsItSawScrollOut) {
  ShippedScene s;
  InstallBot(s.world());
  int planned = 0;
  std::vector<Vector2> seenInView;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    s.Step();
    const BotScene* scene = BotLastScene(s.world());
    if (!scene) continue;
    ++planned;
    const BotView& view = scene->view;
    const float bottom = view.center.y - view.halfSize.y, top = view.center.y + view.halfSize.y;
    for (const BotHazard& hazard : scene->hazards) {
      ASSERT_GE(hazard.center.y, bottom - 3) << "a hazard below the view, frame " << frame;
      ASSERT_LE(hazard.center.y, top + 3) << "a hazard above the view, frame " << frame;
    }
    for (const BotSurface& surface : scene->surfaces) {
      ASSERT_LE(surface.top, top + 0.5f) << "a platform above the view, frame " << frame;
      if (surface.top >= bottom) {
        seenInView.push_back(surface.center);
        continue;
      }
      // Out of the view below: one it saw scroll out, where it saw it.
      const bool seen = std::any_of(seenInView.begin(), seenInView.end(), [&](Vector2 c) {
        return std::fabs(c.x - surface.center.x) + std::fabs(c.y - surface.center.y) < 1e-3f;
      });
      ASSERT_TRUE(seen) << "a platform below the view it never saw, frame " << frame;
    }
  }
  EXPECT_GT(planned, 600);
}

TEST(BotSight, TheBotReadsAWingsFlightsEndFromItsBlinkNotFromItsClock) {
  ShippedScene s;
  InstallBot(s.world());
  s.Step(120);
  GameObject* wings = s.Spawn("Wings", s.playerPosition());
  ASSERT_NE(wings, nullptr);
  ASSERT_GT(s.StepUntil([&] { return s.character()->playerFlyObject.isFlyActivated; }, 10), 0);
  const float end = s.character()->playerFlyObject.duration;
  bool sawEnding = false;
  while (s.character()->playerFlyObject.isFlyActivated && s.time() < end + 1) {
    s.Step();
    const BotScene* scene = BotLastScene(s.world());
    if (!scene || !scene->character.flying) continue;
    const float trulyLeft = end - s.time();
    if (trulyLeft > 1.5f) {
      // The wings show no sign of their end yet: the bot cannot know it.
      EXPECT_LE(scene->character.flightSecondsLeft, 1.0f + 1e-3f) << trulyLeft << " s before the end";
      EXPECT_FALSE(scene->character.flightEnding);
    }
    if (scene->character.flightEnding) {
      sawEnding = true;
      EXPECT_NEAR(scene->character.flightSecondsLeft, trulyLeft, 0.1f) << "read from the blink";
    }
  }
  EXPECT_TRUE(sawEnding) << "the bot never saw the wings blink out";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
