// The real game scene, headless: the spawned character drops onto the start
// platform and bounces to the height the launch speed and gravity give.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/game_content.h"
#include "content/game_tuning.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "tests/game/player/player_fixture.h"
#include "tests/support/seeded_world.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

TEST(LevelVerticalScenario, TheCharacterBouncesToTheHeightOfItsLaunch) {
  World w(test_support::SeededSettings(7, TempDir("scenario")));
  RegisterGameScenes(w);
  w.LoadSceneNow("LevelVertical");
  w.RunFrames(1);
  GameObject* player = w.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(ScoreManagerCtrl::instance, nullptr);
  EXPECT_EQ(ScoreManagerCtrl::instance->playerObj.Get(), player);
  auto* body = player->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(GameTuning::Of(w), nullptr);
  const GameTuning::Jump& jump = GameTuning::Of(w)->jump;

  float launchY = 0;
  bool launched = false;
  float highest = -1e9f;
  for (int i = 0; i < 600; ++i) {
    const float before = body->velocity().y;
    w.Frame(kFrame);
    const float y = player->transform().position().y;
    if (!launched) {
      if (before < 0 && body->velocity().y > 0.9f * jump.launchSpeed) {
        launched = true;
        launchY = y;
        highest = y;
      }
      continue;
    }
    highest = std::max(highest, y);
    if (body->velocity().y < 0) break;
  }
  ASSERT_TRUE(launched) << "the character never landed on a platform";
  // Stepped at 60 Hz the rise falls short of the exact one by about half a step's travel.
  EXPECT_NEAR(highest - launchY, jump.LaunchRise(), jump.launchSpeed * kFrame);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
