// The shipped game scene: the moments around play. A hit is seen (a flash,
// a hold, the character knocked out of the view) inside the second before
// the game-over page, which comes when it always did.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "game/player/death_tumble_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {

using test_support::ShippedScene;

float ViewBottom(ShippedScene& s) {
  Camera* camera = Camera::main(s.world());
  return camera->transform().position().y - camera->orthographicSize;
}

TEST(DeathMoment, FlashesHoldsThenTumblesOutOfTheViewBeforeThePageComesOneSecondAfterTheHit) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  auto* tumble = s.player()->GetComponent<DeathTumbleCtrl>();
  auto* renderer = s.player()->GetComponent<SpriteRenderer>();
  ASSERT_NE(tumble, nullptr);
  const auto ownSprite = renderer->sprite;
  // A spike to the character's left: the knock goes right.
  const Vector3 at = s.playerPosition();
  ASSERT_NE(s.Spawn("Spike", {at.x - 0.4f, at.y, 0}), nullptr);
  ASSERT_GT(s.StepUntil([&] { return s.character()->isDying(); }, 5), 0);
  const float hit = s.time();
  const Vector3 hitAt = s.playerPosition();

  // The flash: white, still seen, and still in place while it holds.
  EXPECT_TRUE(tumble->flashing());
  EXPECT_NE(renderer->sprite, ownSprite);
  EXPECT_TRUE(renderer->enabled());
  s.Step(2);
  EXPECT_NEAR(s.playerPosition().x, hitAt.x, 1e-4f) << "it holds still first";
  ASSERT_GT(s.StepUntil([&] { return !tumble->flashing(); }, 30), 0);
  EXPECT_EQ(renderer->sprite, ownSprite);

  // Then knocked away from the spike, turning, and out below the view.
  bool leftTheView = false;
  float turned = 0;
  const int frames = s.StepUntil(
      [&] {
        turned = std::max(turned, std::fabs(s.player()->transform().eulerZ()));
        if (s.player()->activeSelf() && s.playerPosition().y + 0.75f < ViewBottom(s)) leftTheView = true;
        return s.gameOverShown();
      },
      120);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(leftTheView) << "the character must be seen leaving the view before the page";
  EXPECT_GT(turned, 30.0f) << "it tumbles";
  // The death routine's second of game time is kept: the page comes one second after the hit.
  EXPECT_NEAR(s.time() - hit, 1.0f, 2.5f / 60);
  EXPECT_FALSE(s.player()->activeSelf());
}

}  // namespace
}  // namespace updraft
