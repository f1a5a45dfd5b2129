// The shipped game scene: every hazard kind ends the run on touch with a
// shake of the view, its motion runs, and a character that falls out of the
// view is taken by the remover.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/game_tuning.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/ui/game_over_menu_ctrl.h"
#include "game/level/bullet_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

constexpr float kHazardTexel = 1.0f / 32.0f;

// The first object in `root`'s tree that is tagged "Enemy" and has a collider.
GameObject* DeadlyPart(GameObject& root) {
  if (root.CompareTag("Enemy") && root.GetComponent<Collider2D>()) return &root;
  for (Transform* child : root.transform().children())
    if (GameObject* found = DeadlyPart(child->gameObject())) return found;
  return nullptr;
}

// A hazard handed out by its pool, moved so its deadly part sits at x 0
// (the closing walls start outside the field).
GameObject* PlaceHazard(ShippedScene& s, const std::string& pool, float y) {
  GameObject* hazard = s.Spawn(pool, {0, y, 0});
  if (!hazard) return nullptr;
  GameObject* part = DeadlyPart(*hazard);
  if (!part) return nullptr;
  hazard->transform().Translate({-part->transform().position().x, 0, 0});
  return part;
}

class HazardKind : public testing::TestWithParam<const char*> {};

TEST_P(HazardKind, KillsOnTouchWithAShakeAndTheGameOverPageFollows) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  GameObject* part = nullptr;
  if (std::string(GetParam()) == "Bullet") {
    // Bullets are made by the shooters, from the shooter's own template.
    GameObject* shooter = s.Spawn("Shooter", {4, 30, 0});
    ASSERT_NE(shooter, nullptr);
    part = &s.world().Instantiate(shooter->GetComponent<ShootCtrl>()->bulletTemplate);
    part->transform().SetPosition({0, 6, 0});
  } else {
    part = PlaceHazard(s, GetParam(), 6);
  }
  ASSERT_NE(part, nullptr) << GetParam() << " has no deadly part";
  s.PlacePlayer(part->transform().position());
  ASSERT_GT(s.StepUntil([&] { return s.character()->isDying(); }, 5), 0) << GetParam() << " did not kill";
  EXPECT_GE(s.PeakViewOffset(20), kHazardTexel) << GetParam() << " did not shake the view";
  EXPECT_GT(s.StepUntil([&] { return s.gameOverShown(); }, 90), 0);
  EXPECT_FALSE(s.player()->activeSelf());
  // The page names what did it, in words of its own for every shipped kind, with its sprite.
  EXPECT_EQ(ScoreManagerCtrl::instance->lastRunEnd.hazard(), GetParam());
  auto* page = ScoreManagerCtrl::instance->CanvasGameOverObj->GetComponent<GameOverMenuCtrl>();
  ASSERT_NE(page, nullptr);
  const std::string shown = page->causeTxtObj->GetComponent<Text>()->text;
  EXPECT_EQ(shown, page->CauseText(GetParam()));
  EXPECT_NE(shown, page->CauseText("default")) << GetParam() << " has no words of its own";
  EXPECT_TRUE(page->causeIconObj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Shipped, HazardKind,
                         testing::Values("Spike", "ClosingWalls", "LaserLeft", "LaserRight", "PatrolEnemy", "PatrolGear",
                                         "Shooter", "SpikeBar", "LargeGear", "Bullet"));

TEST(HazardScenario, AnImmuneCharacterPassesThroughEveryHazard) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  s.character()->SetPlayerFlyVariables(1.5f, 1, true);
  s.Step(2);
  ASSERT_TRUE(s.collider()->isTrigger);
  GameObject* spike = PlaceHazard(s, "Spike", s.playerPosition().y + 0.3f);
  ASSERT_NE(spike, nullptr);
  s.Step(30);
  EXPECT_FALSE(s.character()->isDying());
}

TEST(HazardScenario, ClosingWallsCloseOnceWellInsideTheView) {
  ShippedScene s;
  s.ClearLevel();
  GameObject* walls = s.Spawn("ClosingWalls", {0, 4, 0});
  ASSERT_NE(walls, nullptr);
  GameObject* left = walls->transform().Find("WallLeft") ? &walls->transform().Find("WallLeft")->gameObject() : nullptr;
  ASSERT_NE(left, nullptr);
  const GameTuning::ClosingWalls& tuned = s.tuning().walls;
  const float startX = left->transform().position().x;
  s.Step(180);
  const float endX = left->transform().position().x;
  EXPECT_GT(endX, startX + 1) << "the left wall moves in";
  // It stops a gap short of the centre: its drawn near edge half the closed gap from x 0.
  float x = endX;
  const int stopped = s.StepUntil(
      [&] {
        const float now = left->transform().position().x;
        const bool still = now == x;
        x = now;
        return still;
      },
      static_cast<int>(std::ceil((tuned.startX + tuned.box.x) / tuned.speed / test_support::kFrameSeconds)));
  ASSERT_GT(stopped, 0) << "the left wall never stopped";
  const float halfWidth = left->GetComponent<SpriteRenderer>()->bounds().size().x / 2;
  EXPECT_NEAR(x + halfWidth, -tuned.ClosedGap() / 2, 0.1f);
}

TEST(HazardScenario, APatrolTurnsAtItsPoints) {
  ShippedScene s;
  s.ClearLevel();
  GameObject* patrol = s.Spawn("PatrolEnemy", {0, 4, 0});
  ASSERT_NE(patrol, nullptr);
  GameObject* mover = &patrol->transform().Find("Mover")->gameObject();
  const GameTuning::Patrol& tuned = s.tuning().patrols.at("PatrolEnemy");
  float previous = mover->transform().position().x;
  int turns = 0;
  float lastDirection = 0;
  // Two and a half lengths of its range, and a second: it turns at both ends.
  const float seconds = 2.5f * (2 * tuned.halfRange) / tuned.speed + 1;
  for (int i = 0; i < seconds / test_support::kFrameSeconds; ++i) {
    s.Step();
    const float x = mover->transform().position().x;
    const float direction = x > previous ? 1.0f : x < previous ? -1.0f : 0.0f;
    if (direction != 0 && lastDirection != 0 && direction != lastDirection) ++turns;
    if (direction != 0) lastDirection = direction;
    EXPECT_LE(std::fabs(x), tuned.halfRange + 0.01f);
    previous = x;
  }
  EXPECT_GE(turns, 2);
}

TEST(HazardScenario, AShooterFiresOnlyInTheMiddleHalfOfTheViewAndItsBulletsGoAfterEightSeconds) {
  ShippedScene s;
  s.ClearLevel();
  auto aBullet = [&] { return s.world().Find("Bullet") != nullptr; };
  const float middle = s.cameraPosition().y;
  // Near the view's top edge: outside the middle half, it holds its fire.
  GameObject* shooter = s.Spawn("Shooter", {3, middle + 7, 0});
  ASSERT_NE(shooter, nullptr);
  s.Step(240);
  EXPECT_FALSE(aBullet());
  // In the middle of the view: it fires.
  shooter->transform().SetPosition({3, middle + 1, 0});
  ASSERT_GT(s.StepUntil(aBullet, 240), 0);
  shooter->SetActive(false);
  const float fired = s.time();
  ASSERT_GT(s.StepUntil([&] { return !aBullet(); }, 60 * 10), 0);
  EXPECT_NEAR(s.time() - fired, BulletCtrl::kLifetimeSeconds, 0.2f);
}

// The shooter's push adds to the bullet's own flight: a player sees it fly
// at its own speed plus the push's change of velocity (force over one
// physics step, over the body's mass), no faster; it still passes the
// platforms in its way, a bullet handed out again flies as a new one, and
// one that reaches the character ends the run.
TEST(HazardScenario, AShotBulletFliesAtItsSpeedPlusTheShootersPushThroughPlatformsAndKills) {
  ShippedScene s;
  s.ClearLevel();
  const float middle = s.cameraPosition().y;
  const Vector3 muzzle{3, middle + 1, 0};
  // The character waits to the side, held still, until it is shot at.
  auto stepParked = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      s.PlacePlayer({-3, middle, 0});
      s.Step();
    }
  };
  GameObject* shooter = s.Spawn("Shooter", muzzle);
  ASSERT_NE(shooter, nullptr);
  GameObject* platform = s.Spawn("NormalPlatform", {muzzle.x, muzzle.y - 2, 0});
  ASSERT_NE(platform, nullptr);
  const ShootCtrl& shoot = *shooter->GetComponent<ShootCtrl>();

  auto flown = [&](GameObject* bullet) {
    ASSERT_NE(bullet, nullptr);
    auto* body = bullet->GetComponent<Rigidbody2D>();
    const float ownSpeed = bullet->GetComponent<BulletCtrl>()->bulletSpeed;
    ASSERT_NE(body, nullptr);
    ASSERT_GT(body->mass(), 0) << "the push has no body to move";
    const float pushDv = shoot.bulletSpeed * s.world().time().fixedDeltaTime() / body->mass();
    stepParked(3);
    const Vector3 from = bullet->transform().position();
    const float t0 = s.time();
    stepParked(30);
    ASSERT_TRUE(bullet->activeSelf());
    const Vector3 to = bullet->transform().position();
    const float speed = (from.y - to.y) / (s.time() - t0);
    EXPECT_NEAR(speed, ownSpeed + pushDv, 0.02f * (ownSpeed + pushDv));
    EXPECT_GT(speed, ownSpeed + 0.5f * pushDv) << "the push does not move the bullet";
    EXPECT_NEAR(to.x, muzzle.x, 1e-3f) << "straight down, undeflected";
    // On at that speed, it passes the platform below the muzzle.
    const float past = platform->transform().position().y - 1;
    const int limit = speed > 0 ? static_cast<int>(std::ceil((to.y - past) / speed / test_support::kFrameSeconds)) + 5 : 0;
    for (int i = 0; i < limit && bullet->transform().position().y >= past; ++i) stepParked(1);
    EXPECT_LT(bullet->transform().position().y, past) << "it passed the platform";
  };

  auto activeBullet = [&] { return s.world().Find("Bullet"); };
  ASSERT_GT(s.StepUntil(
                [&] {
                  s.PlacePlayer({-3, middle, 0});
                  return activeBullet() != nullptr;
                },
                120),
            0);
  GameObject* first = activeBullet();
  flown(first);
  if (testing::Test::HasFatalFailure()) return;

  // Taken by the character: it goes back to the shooter and is fired again.
  first->SetActive(false);
  ASSERT_GT(s.StepUntil(
                [&] {
                  s.PlacePlayer({-3, middle, 0});
                  return first->activeSelf();
                },
                240),
            0)
      << "the bullet was not reused";
  flown(first);
  if (testing::Test::HasFatalFailure()) return;

  const Vector3 inPath = first->transform().position() - Vector3{0, 1.5f, 0};
  EXPECT_GT(s.StepUntil(
                [&] {
                  s.PlacePlayer(inPath);
                  return s.character()->isDying();
                },
                60),
            0)
      << "a fired bullet did not kill";
}

// The spawner puts the character at the root; one under a parent (as a
// scene may hold it) is switched off by the remover's first step, and must
// still end the run.
class RemoverScenario : public testing::TestWithParam<bool> {};

TEST_P(RemoverScenario, EndsARunSoonAfterTheCharacterFallsOutOfTheView) {
  ShippedScene s;
  s.ClearLevel();
  if (GetParam()) s.player()->transform().SetParent(&s.world().CreateGameObject("Holder").transform());
  s.PlacePlayer({0, 2, 0});
  Camera* camera = Camera::main(s.world());
  ASSERT_NE(camera, nullptr);
  const float bottom = camera->transform().position().y - camera->orthographicSize;
  // Out of the view: the character's top edge passes the bottom edge.
  ASSERT_GT(s.StepUntil([&] { return s.playerPosition().y + 0.5f < bottom; }, 300), 0);
  const float gone = s.time();
  ASSERT_GT(s.StepUntil([&] { return s.gameOverShown(); }, 120), 0);
  EXPECT_LE(s.time() - gone, 1.5f);
  EXPECT_FALSE(s.player()->activeSelf());
  auto* page = ScoreManagerCtrl::instance->CanvasGameOverObj->GetComponent<GameOverMenuCtrl>();
  EXPECT_EQ(page->causeTxtObj->GetComponent<Text>()->text, page->CauseText("fell"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, RemoverScenario, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "BelowAParent" : "AtTheRoot");
});

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
