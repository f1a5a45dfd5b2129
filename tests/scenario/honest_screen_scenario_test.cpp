// The shipped game scene: what the player sees is what happens. Objects the
// pool hands out again look and behave as new ones, and a pick-up gives what
// it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/score_manager_ctrl.h"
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

// A wings flight ends at a moment the player could not see coming: its worn
// wings now blink out over its last second, as the immunity ring does.
TEST(HonestScreenScenario, WornWingsBlinkOutOverTheFlightsLastSecond) {
  ShippedScene s;
  s.Step(30);
  s.PlacePlayer({0, 60, 0});
  GameObject* wings = s.Spawn("Wings", s.playerPosition());
  ASSERT_NE(wings, nullptr);
  ASSERT_GT(s.StepUntil([&] { return !wings->activeSelf(); }, 5), 0);
  GameObject* worn = s.world().Find("WornWings");
  ASSERT_NE(worn, nullptr);
  auto* look = worn->GetComponent<SpriteRenderer>();
  const float end = s.character()->playerFlyObject.duration;
  int hiddenBefore = 0, hiddenFrames = 0, shownAgain = 0;
  bool wasHidden = false;
  while (s.character()->playerFlyObject.isFlyActivated && s.time() < end + 1) {
    s.Step();
    if (!s.character()->playerFlyObject.isFlyActivated) break;
    const bool hidden = !worn->activeInHierarchy() || look->color.a < 0.5f;
    if (hidden && end - s.time() > 1.0f) ++hiddenBefore;
    if (hidden) ++hiddenFrames;
    if (wasHidden && !hidden) ++shownAgain;
    wasHidden = hidden;
  }
  EXPECT_EQ(hiddenBefore, 0) << "the wings blinked before their last second";
  EXPECT_GT(hiddenFrames, 0) << "the wings never blinked before the flight ended";
  EXPECT_GE(shownAgain, 2) << "a blink, not a fade: out and back, more than once";
}

// The side edges wrap: what leaves one is drawn entering the other, so the
// wrap reads as a wrap and no part of the character is lost off the screen.
TEST(HonestScreenScenario, TheCharacterCrossingASideEdgeShowsEnteringTheOtherInAWingsFlight) {
  ShippedScene s;
  s.Step(30);
  s.ClearLevel();
  s.PlacePlayer({0, 60, 0});
  GameObject* wings = s.Spawn("Wings", s.playerPosition());
  ASSERT_NE(wings, nullptr);
  ASSERT_GT(s.StepUntil([&] { return !wings->activeSelf(); }, 5), 0);
  s.Press(0.1f);  // hold the left side all the way across
  auto* look = s.player()->GetComponent<SpriteRenderer>();
  const float viewHalf = 5;  // the field's half width
  int crossing = 0;
  for (int frame = 0; frame < 90; ++frame) {
    s.Step();
    const float x = s.playerPosition().x - s.cameraPosition().x;
    const float half = look->size().x * 0.5f;
    if (std::fabs(x) <= viewHalf - half) continue;
    ++crossing;
    // Whatever part is past the edge shows at the other side.
    GameObject* copy = s.world().Find("WrapCopy");
    ASSERT_NE(copy, nullptr) << "frame " << frame << ": nothing drawn at the other edge, x " << x;
    auto* drawn = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(drawn->sprite.get(), look->sprite.get());
    const float copyX = copy->transform().position().x - s.cameraPosition().x;
    EXPECT_LT(x * copyX, 0.0f) << "the copy is at the other edge";
    EXPECT_GT(std::fabs(copyX) + half, viewHalf) << "the copy enters from the edge";
    EXPECT_NE(s.world().Find("WrapWingsCopy"), nullptr) << "the wings cross too";
  }
  EXPECT_GT(crossing, 0) << "the character never reached the edge";
  s.Release();
}

// The screen rectangle (pixels, y from the bottom) of what `object`'s renderer draws.
Rect ScreenRectOf(World& world, const SpriteRenderer& renderer) {
  Camera* camera = Camera::main(world);
  const Bounds b = renderer.bounds();
  const Vector3 lo = camera->WorldToScreenPoint(b.min());
  const Vector3 hi = camera->WorldToScreenPoint(b.max());
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

struct ScreenSize {
  int width, height;
};

class CountdownOnScreen : public testing::TestWithParam<ScreenSize> {};

// After a continue the game waits out a countdown: the player must see where
// the run resumes, so its badge and banner keep clear of the character.
TEST_P(CountdownOnScreen, TheBadgeAndBannerKeepClearOfTheCharacter) {
  ShippedScene s;
  s.world().screen() = {GetParam().width, GetParam().height};
  ScoreManagerCtrl::instance->enableCountDown = true;
  s.world().LoadSceneNow("LevelVertical");
  s.Step();
  ASSERT_NE(s.FindPlayerAgain(), nullptr);
  ASSERT_EQ(s.world().time().timeScale(), 0) << "the countdown holds the game";
  GameObject* badge = s.world().Find("Backing");
  GameObject* banner = s.world().Find("Banner");
  ASSERT_TRUE(badge && banner);
  auto* look = s.player()->GetComponent<SpriteRenderer>();
  int frames = 0;
  while (s.world().time().timeScale() == 0 && frames < 600) {
    const Rect character = ScreenRectOf(s.world(), *look);
    EXPECT_FALSE(Overlap(character, badge->GetComponent<RectTransform>()->GetScreenRect()))
        << "the badge hides the character, frame " << frames;
    EXPECT_FALSE(Overlap(character, banner->GetComponent<RectTransform>()->GetScreenRect()))
        << "the banner hides the character, frame " << frames;
    if (HasFailure()) break;
    s.Step();
    ++frames;
  }
  EXPECT_GT(frames, 60) << "the countdown ran";
}

// From a 3:4 tablet to a 9:21 phone.
INSTANTIATE_TEST_SUITE_P(Shipped, CountdownOnScreen,
                         testing::Values(ScreenSize{1080, 1440}, ScreenSize{720, 1280}, ScreenSize{1080, 1920},
                                         ScreenSize{1170, 2532}, ScreenSize{1080, 2520}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
