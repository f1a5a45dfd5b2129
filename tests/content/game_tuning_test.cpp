// The tuning record: what it says is what the shipped scene plays, and it
// follows the content files, not numbers kept in code.
#include "content/game_tuning.h"

#include <gtest/gtest.h>

#include "content/camera_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/rig/virtual_camera.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/remove_sprites_ctrl.h"
#include "game/player/imune_power_up_ctrl.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "tests/content/content_text.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::ReplaceValue;
using test_content::ShippedText;
using test_support::ShippedScene;

TEST(GameTuning, IsWhatTheShippedSceneUses) {
  ShippedScene scene;
  ASSERT_NE(GameTuning::Of(scene.world()), nullptr);
  const GameTuning& t = scene.tuning();
  World& world = scene.world();

  const PlayerAltJumpCtrl* ctrl = scene.character();
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(ctrl->risingGravity, t.jump.risingGravity);
  EXPECT_EQ(ctrl->fallingGravity, t.jump.fallingGravity);
  EXPECT_EQ(ctrl->movementSpeed, t.steering.sideSpeed);
  EXPECT_EQ(ctrl->flyStopFadeSeconds, t.flights.ringFadeSeconds);
  EXPECT_EQ(ctrl->flyStopEarlySeconds, static_cast<double>(t.flights.ringEndsEarlySeconds));
  EXPECT_EQ(ctrl->cameraYPosClass.defaultPos, t.framing.screenY);
  EXPECT_EQ(ctrl->cameraYPosClass.flyPos, t.framing.flightScreenY);
  // The world's gravity is the controller's: at rest or rising, then falling.
  const Vector2 g = Physics2D::Of(world).gravity();
  EXPECT_TRUE(g.y == t.jump.risingGravity || g.y == t.jump.fallingGravity) << g.y;

  // The wrap as measured at start, on the rink and the character's sprite.
  const auto* area = scene.player()->GetComponent<PlayerLevingGameAreaCtrl>();
  ASSERT_NE(area, nullptr);
  EXPECT_FLOAT_EQ(area->wrapLimit(), t.steering.WrapLimit());
  EXPECT_FLOAT_EQ(area->wrapTo(), t.steering.WrapTo());
  EXPECT_EQ(scene.player()->GetComponent<BoxCollider2D>()->size, t.character.box);

  GameObject* vcam = world.Find("CM vcam1");
  ASSERT_NE(vcam, nullptr);
  EXPECT_EQ(vcam->GetComponent<VirtualCamera>()->framing().m_ScreenY, t.framing.screenY);

  int platforms = 0, wings = 0, immunity = 0, boosts = 0, walls = 0, removers = 0;
  for (const auto& o : world.objects()) {
    if (const auto* jump = o->GetComponent<JumpPlatformCtrl>()) {
      ++platforms;
      EXPECT_EQ(jump->jumpForce, t.jump.launchSpeed);
    }
    if (const auto* w = o->GetComponent<WingsPlatformCtrl>()) {
      ++wings;
      EXPECT_EQ(w->flyDurationInSeconds, t.flights.wings.seconds);
      EXPECT_EQ(w->speedAtEverySecond, t.flights.wings.speed);
    }
    if (const auto* p = o->GetComponent<ImunePowerUpCtrl>()) {
      if (p->addImunity) {
        ++immunity;
        EXPECT_EQ(p->jumpForce, t.flights.immunity.speed);
        EXPECT_EQ(p->speedAtEverySecond, t.flights.immunity.seconds);
      } else {
        ++boosts;
        EXPECT_EQ(p->jumpForce, t.flights.boostSpeed);
      }
    }
    if (const auto* m = o->GetComponent<MoveToPointCtrl>()) {
      ++walls;
      EXPECT_EQ(m->offset, t.walls.gapHalf);
      EXPECT_EQ(m->speed, t.walls.speed);
    }
    if (const auto* r = o->GetComponent<RemoveSpritesCtrl>()) {
      ++removers;
      EXPECT_EQ(r->offsetY, -t.remover.belowView);
    }
  }
  // The pools hold every kind, so each comparison above ran.
  EXPECT_GT(platforms, 0);
  EXPECT_GT(wings, 0);
  EXPECT_GT(immunity, 0);
  EXPECT_GT(boosts, 0);
  EXPECT_GT(walls, 0);
  EXPECT_EQ(removers, 1);
}

TEST(GameTuning, FollowsTheContentFiles) {
  const std::string player = ShippedText("player.json"), objects = ShippedText("objects.json");
  const LevelContentData levels = LoadLevelContent();
  const CameraContentData camera = LoadCameraContent();
  const GameTuning shipped = MakeGameTuning(levels, ParseLevelObjects(objects, "objects.json"),
                                            ParsePlayerContent(player, "player.json"), camera);
  // Each edit moves its field away from whatever it is tuned to now.
  const auto other = [](float v) { return std::to_string(v * 0.75f - 0.5f); };
  std::string p = player, o = objects;
  p = ReplaceValue(p, "rising", other(shipped.jump.risingGravity));
  p = ReplaceValue(p, "falling", other(shipped.jump.fallingGravity));
  p = ReplaceValue(p, "movementSpeed", other(shipped.steering.sideSpeed + 1));
  p = ReplaceValue(p, "wrapInset", other(shipped.steering.wrapInset + 1));
  p = ReplaceValue(p, "fadeSeconds", "0.25");
  o = ReplaceValue(o, "jumpForce", other(shipped.jump.launchSpeed + 1));
  o = ReplaceValue(o, "flightSpeed", other(shipped.flights.wings.speed + 1));
  o = ReplaceValue(o, "gapHalf", other(shipped.walls.gapHalf + 1));
  const GameTuning t = MakeGameTuning(levels, ParseLevelObjects(o, "objects.json"), ParsePlayerContent(p, "player.json"), camera);
  EXPECT_FLOAT_EQ(t.jump.risingGravity, shipped.jump.risingGravity * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.jump.fallingGravity, shipped.jump.fallingGravity * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.steering.sideSpeed, (shipped.steering.sideSpeed + 1) * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.steering.wrapInset, (shipped.steering.wrapInset + 1) * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.flights.ringFadeSeconds, 0.25f);
  EXPECT_FLOAT_EQ(t.jump.launchSpeed, (shipped.jump.launchSpeed + 1) * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.flights.wings.speed, (shipped.flights.wings.speed + 1) * 0.75f - 0.5f);
  EXPECT_FLOAT_EQ(t.walls.gapHalf, (shipped.walls.gapHalf + 1) * 0.75f - 0.5f);
  // Derived figures follow: the wrap limit moves with the inset.
  EXPECT_NEAR(shipped.steering.WrapLimit() - t.steering.WrapLimit(), t.steering.wrapInset - shipped.steering.wrapInset, 1e-5f);
}

TEST(GameTuning, DerivedFiguresAreTheGamesArithmetic) {
  GameTuning t;
  t.jump = {.launchSpeed = 12, .risingGravity = -8, .fallingGravity = -16};
  EXPECT_FLOAT_EQ(t.jump.LaunchRise(), 12 * 12 / 16.0f);
  EXPECT_EQ(t.jump.GravityAt(0), t.jump.risingGravity);
  EXPECT_EQ(t.jump.GravityAt(-0.01f), t.jump.fallingGravity);
  t.framing.screenY = 0.5f;
  t.framing.flightScreenY = 1;
  EXPECT_FLOAT_EQ(t.framing.HoldBelowCentre(), 0);
  EXPECT_FLOAT_EQ(t.framing.HoldBelowCentre(true), 1);
  // A 1-unit box reaches a 2-unit remover waiting 5 below the edge once its centre is 4.5 down.
  t.remover = {.belowView = 5, .size = {20, 2}};
  EXPECT_FLOAT_EQ(t.remover.FallDepth(1), 4.5f);
  t.flights.ringFadeSeconds = 0.5f;
  t.flights.ringLossSeconds = 1;
  t.flights.ringEndsEarlySeconds = 0.25f;
  EXPECT_FLOAT_EQ(t.flights.ImmuneOvertimeSeconds(), 1.25f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
