// The shipped game scene: what the player sees is what happens. Objects the
// pool hands out again look and behave as new ones, and a pick-up gives what
// it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/sprite_renderer.h"
#include "game/level/object_pooler_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

// Far above the view: objects handed out there only turn the pool's queue.
constexpr float kOutOfTheWayY = 2000;

// Hands out every other object of `pool` once, out of the way, so that the
// next Spawn of `pool` is `object` again. False when the queue never gets back to it.
bool TurnQueueBackTo(ShippedScene& s, std::string_view pool, const GameObject& object) {
  ObjectPoolerCtrl* pooler = ObjectPoolerCtrl::Instance;
  if (!pooler) return false;
  const std::size_t size = pooler->QueueSize(pool);
  for (std::size_t i = 0; i < size; ++i) {
    if (pooler->QueueAt(pool, 0) == &object) return true;
    if (!s.Spawn(pool, {0, kOutOfTheWayY + 10.0f * static_cast<float>(i), 0})) return false;
  }
  return pooler->QueueAt(pool, 0) == &object;
}

GameObject* Child(GameObject& root, std::string_view name) {
  for (Transform* child : root.transform().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

TEST(HonestScreenScenario, ABreakablePlatformHandedOutAgainLooksWholeLikeANewOne) {
  ShippedScene s;
  s.ClearLevel();
  const Vector3 at = s.playerPosition() + Vector3{0, -2, 0};
  GameObject* platform = s.Spawn("BreakablePlatform", at);
  ASSERT_NE(platform, nullptr);
  GameObject* collider = Child(*platform, "Collider");
  ASSERT_NE(collider, nullptr);
  auto* renderer = collider->GetComponent<SpriteRenderer>();
  s.Step();
  const std::shared_ptr<const Sprite> whole = renderer->sprite;
  ASSERT_NE(whole, nullptr);

  // The character lands on it: it breaks, shows its scraps and goes.
  s.PlacePlayer(at + Vector3{0, 1, 0}, 4);
  ASSERT_GT(s.StepUntil([&] { return renderer->sprite != whole; }, 60), 0) << "the platform did not show its breaking";
  ASSERT_GT(s.StepUntil([&] { return !platform->activeSelf(); }, 120), 0) << "the broken platform did not go";

  ASSERT_TRUE(TurnQueueBackTo(s, "BreakablePlatform", *platform));
  GameObject* again = s.Spawn("BreakablePlatform", at + Vector3{0, 30, 0});
  ASSERT_EQ(again, platform);
  // Every frame it is drawn, from the first, shows it whole.
  for (int frame = 0; frame < 10; ++frame) {
    s.Step();
    ASSERT_EQ(renderer->sprite.get(), whole.get()) << "frame " << frame << " of the platform handed out again";
  }
}

TEST(HonestScreenScenario, ClosingWallsHandedOutAgainStartOpenAndCloseAgain) {
  ShippedScene s;
  s.ClearLevel();
  const Vector3 at{0, s.cameraPosition().y, 0};
  GameObject* trap = s.Spawn("ClosingWalls", at);
  ASSERT_NE(trap, nullptr);
  GameObject* left = Child(*trap, "WallLeft");
  GameObject* right = Child(*trap, "WallRight");
  ASSERT_TRUE(left && right);
  auto gap = [&] { return right->transform().localPosition().x - left->transform().localPosition().x; };
  const float openGap = gap();
  // Closed: the walls stop moving, with a narrower gap than they started.
  float last = gap();
  ASSERT_GT(s.StepUntil([&] {
    const float now = gap();
    const bool still = now == last;
    last = now;
    return still;
  }, 600), 0);
  const float closedGap = gap();
  ASSERT_LT(closedGap, openGap - 1);

  // Taken off as the remover does, then handed out again in view.
  trap->SetActive(false);
  ASSERT_TRUE(TurnQueueBackTo(s, "ClosingWalls", *trap));
  ASSERT_EQ(s.Spawn("ClosingWalls", {0, s.cameraPosition().y, 0}), trap);
  EXPECT_FLOAT_EQ(gap(), openGap) << "the walls came back closed";
  ASSERT_GT(s.StepUntil([&] { return gap() <= closedGap + 1e-3f; }, 600), 0) << "the walls did not close again";
}

TEST(HonestScreenScenario, ASecondImmunityRingTakenWhileTheFirstBlinksOutGivesAFullFlight) {
  ShippedScene s;
  s.Step(30);
  s.PlacePlayer({0, 60, 0});
  GameObject* first = s.Spawn("Immunity", s.playerPosition());
  ASSERT_NE(first, nullptr);
  ASSERT_GT(s.StepUntil([&] { return !first->activeSelf(); }, 5), 0);
  const float firstTaken = s.time();
  ASSERT_GT(s.StepUntil([&] { return !s.character()->playerFlyObject.isFlyActivated; }, 600), 0);
  const float fullFlight = s.time() - firstTaken;

  // The same again, and a second ring once the first starts blinking out.
  GameObject* second = s.Spawn("Immunity", s.playerPosition());
  ASSERT_GT(s.StepUntil([&] { return !second->activeSelf(); }, 5), 0);
  ASSERT_GT(s.StepUntil([&] { return s.character()->flyStopRoutineIsRunning; }, 600), 0);
  s.Step(20);
  ASSERT_TRUE(s.character()->playerFlyObject.isFlyActivated);
  GameObject* third = s.Spawn("Immunity", s.playerPosition());
  ASSERT_GT(s.StepUntil([&] { return !third->activeSelf(); }, 5), 0);
  const float thirdTaken = s.time();
  ASSERT_GT(s.StepUntil([&] { return !s.character()->playerFlyObject.isFlyActivated; }, 600), 0);
  EXPECT_NEAR(s.time() - thirdTaken, fullFlight, 0.05f) << "the new ring's flight was cut short";
  EXPECT_FALSE(s.collider()->isTrigger);
  EXPECT_FALSE(s.character()->imunityRing->activeSelf());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
