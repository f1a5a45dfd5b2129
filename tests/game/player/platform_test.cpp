#include <gtest/gtest.h>

#include "game/player/jump_platform_ctrl.h"
#include "game/player/platform_breakable_ctrl.h"
#include "tests/game/player/player_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

struct LandingCase {
  float v;  // the character's vertical velocity minus the platform's
  bool launches;
};

class LandingTest : public ::testing::TestWithParam<LandingCase> {};

// The velocity in the contact decides, and 0 still counts as a landing; the table brackets that
// border with -0.01 and 0.01.
TEST_P(LandingTest, OnlyABodyComingDownOrLevelIsLaunched) {
  World w(WorldSettings{.dataDirectory = TempDir("landing")});
  SoundPlayer sound = AddSoundPlayer(w);
  Character ch = MakeCharacter(w);
  GameObject& platform = MakeSolid(w, "Platform", {0, -2, 0});
  auto& jump = platform.AddComponent<JumpPlatformCtrl>();
  w.RunFrames(1);
  // The sideways 3 must survive a launch, and the vertical part equals the contact's, so a refused
  // launch shows as an unchanged value.
  ch.rb->SetVelocity({3, GetParam().v});
  Deliver(jump, ContactFrom(*ch.collider, ch.rb, {0, GetParam().v}));
  if (GetParam().launches) {
    EXPECT_FLOAT_EQ(ch.rb->velocity().y, 10);
    EXPECT_FLOAT_EQ(ch.rb->velocity().x, 3);
    EXPECT_TRUE(ch.dust->isPlaying());
    EXPECT_EQ(sound.Played("PlatformJump"), 1);
  } else {
    EXPECT_FLOAT_EQ(ch.rb->velocity().y, GetParam().v);
    EXPECT_FALSE(ch.dust->isPlaying());
    EXPECT_EQ(sound.Played("PlatformJump"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LandingTest,
                         ::testing::Values(LandingCase{-25, true}, LandingCase{-0.01f, true}, LandingCase{0, true},
                                           LandingCase{0.01f, false}, LandingCase{8, false}));

// The launch assigns the speed and does not add to it: -6 ends as 15 after both contacts, not as
// 19.
TEST(JumpPlatformCtrl, TwoPlatformsInOneStepEachSetTheirOwnSpeedAndTheLastWins) {
  World w;
  Character ch = MakeCharacter(w);
  auto& low = MakeSolid(w, "Low", {0, -2, 0}).AddComponent<JumpPlatformCtrl>();
  auto& high = MakeSolid(w, "High", {0.5f, -2, 0}).AddComponent<JumpPlatformCtrl>();
  low.jumpForce = 10;
  high.jumpForce = 15;
  w.RunFrames(1);
  const Collision2D landing = ContactFrom(*ch.collider, ch.rb, {0, -6});
  ch.rb->SetVelocity({0, -6});
  Deliver(low, landing);
  Deliver(high, landing);
  EXPECT_FLOAT_EQ(ch.rb->velocity().y, 15);
  // The body already rises at 15 here, yet the contact still holds -6, so the platform launches
  // again: it judges by the contact, not by the body's present velocity.
  Deliver(low, landing);
  EXPECT_FLOAT_EQ(ch.rb->velocity().y, 10);
}

// With gravity 9.8 on the way up, 12 units/s climbs about 144 / 19.6 = 7.3 units, from -3 to
// roughly 4.3, which leaves room above the platform for a fall and a landing.
TEST(JumpPlatformCtrl, ARealLandingLaunchesAndRisingThroughFromBelowDoesNot) {
  World w;
  Character ch = MakeCharacter(w, {0, -3, 0});
  MakeSolid(w, "Platform", {0, 0, 0}).AddComponent<JumpPlatformCtrl>();
  w.RunFrames(1);
  ch.rb->SetVelocity({0, 12});  // from below, through the one-way platform
  float highest = -100;
  bool wentAbove = false;
  int launchedAt = -1;
  for (int i = 0; i < 240 && launchedAt < 0; ++i) {
    const float before = ch.rb->velocity().y;
    w.Frame(kFrame);
    highest = std::max(highest, ch.object->transform().position().y);
    // The platform's top is at 0.2 and the character's half height is 0.5, so a centre above 0.7
    // is clear of it.
    if (ch.object->transform().position().y > 0.7f) wentAbove = true;
    // The initial climb also exceeds 9, so a launch counts only after a downward velocity.
    if (wentAbove && before < 0 && ch.rb->velocity().y > 9) launchedAt = i;
  }
  EXPECT_TRUE(wentAbove);
  EXPECT_GT(highest, 2.0f);  // not stopped under the platform
  ASSERT_GE(launchedAt, 0) << "never launched on the way down";
  EXPECT_GT(ch.object->transform().position().y, 0.5f);
}

TEST(JumpPlatformCtrl, ContactsWithTheRemoverAreIgnored) {
  World w;
  GameObject& remover = w.CreateGameObject("Remover");
  remover.SetTag("SpriteDestroyer");
  auto& removerBox = remover.AddComponent<BoxCollider2D>();
  auto& removerBody = remover.AddComponent<Rigidbody2D>();
  removerBody.gravityScale = 0;
  GameObject& platform = MakeSolid(w, "Platform", {0, 0, 0});
  auto& jump = platform.AddComponent<JumpPlatformCtrl>();
  w.RunFrames(1);
  removerBody.SetVelocity({0, -3});
  // A relative velocity of -3 would launch the character, so the unchanged speed shows that this
  // body is left alone.
  Deliver(jump, ContactFrom(removerBox, &removerBody, {0, -3}));
  EXPECT_FLOAT_EQ(removerBody.velocity().y, -3);
}

// 100 - 20 = 80 is switched off, 100 - 20.01 = 79.99 is not.
TEST(JumpPlatformCtrl, SwitchesOffAtEightyUnitsBelowTheCameraInclusive) {
  World w;
  MakeCamera(w, {0, 100, -10});
  GameObject& at = MakeSolid(w, "At", {0, 20, 0});
  at.AddComponent<JumpPlatformCtrl>();
  GameObject& above = MakeSolid(w, "Above", {0, 20.01f, 0});
  above.AddComponent<JumpPlatformCtrl>();
  w.RunFrames(1);
  EXPECT_FALSE(at.activeSelf());
  EXPECT_TRUE(above.activeSelf());
}

// The controller has no transition that could consume the trigger, and no frame runs after the
// delivery, so GetBool still shows whether it was set.
TEST(JumpPlatformCtrl, BouncesTheParentsAnimatorUnlessBreakable) {
  for (bool breakable : {false, true}) {
    World w;
    Character ch = MakeCharacter(w);
    GameObject& parent = w.CreateGameObject("PlatformRoot");
    auto& animator = parent.AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("bounce").AddState("Idle", 1, true);
    animator.controller = controller;
    auto& jump = MakeSolid(w, "Platform", {0, 0, 0}, true, &parent).AddComponent<JumpPlatformCtrl>();
    jump.isBreakable = breakable;
    w.RunFrames(1);
    Deliver(jump, ContactFrom(*ch.collider, ch.rb, {0, -4}));
    EXPECT_EQ(animator.GetBool("bounce"), !breakable) << "breakable " << breakable;
  }
}

std::shared_ptr<AnimatorController> BreakController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("BreakTile").AddState("Intact", 1, true).AddState("Breaking", 0.5f).AddState("ResetBreakableTileAnim", 1,
                                                                                                 true);
  c->AddTransition({.from = "Intact", .to = "Breaking", .conditions = {{"BreakTile"}}});
  // Exit time 1 is the end of the 0.5 s state, so the reset state comes about 30 frames after the
  // break starts.
  c->AddTransition(
      {.from = "Breaking", .to = "ResetBreakableTileAnim", .conditions = {}, .hasExitTime = true, .exitTime = 1});
  return c;
}

TEST(PlatformBreakableCtrl, BreaksThroughTheParentsAnimatorAndGoesWhenTheResetStateIsReached) {
  World w(WorldSettings{.dataDirectory = TempDir("break")});
  SoundPlayer sound = AddSoundPlayer(w);
  Character ch = MakeCharacter(w);
  GameObject& parent = w.CreateGameObject("BreakableRoot");
  parent.AddComponent<Animator>().controller = BreakController();
  GameObject& platform = MakeSolid(w, "Breakable", {0, 0, 0}, true, &parent);
  auto& breakable = platform.AddComponent<PlatformBreakableCtrl>();
  w.RunFrames(1);
  Deliver(breakable, ContactFrom(*ch.collider, ch.rb, {0, 0.5f}));  // from below: ignored
  EXPECT_EQ(sound.Played("BreakablePlatformJump"), 0);
  Deliver(breakable, ContactFrom(*ch.collider, ch.rb, {0, -3}));
  EXPECT_EQ(sound.Played("BreakablePlatformJump"), 1);
  w.RunFrames(20);  // breaking plays; the platform stays solid
  EXPECT_TRUE(platform.activeSelf());
  // 45 frames in total are 0.75 s, past the 0.5 s of Breaking; the first 20 were only 0.33 s.
  w.RunFrames(25);
  EXPECT_FALSE(platform.activeSelf());
}

TEST(PlatformBreakableCtrl, WithoutAnAnimatorItVanishesAtOnceAndSilently) {
  World w(WorldSettings{.dataDirectory = TempDir("break-none")});
  SoundPlayer sound = AddSoundPlayer(w);
  Character ch = MakeCharacter(w);
  GameObject& platform = MakeSolid(w, "Breakable", {0, 0, 0});
  auto& breakable = platform.AddComponent<PlatformBreakableCtrl>();
  GameObject& crate = MakeSolid(w, "Crate", {3, 0, 0}, false);
  w.RunFrames(1);
  // The crate's contact has the same falling velocity that breaks the platform below, so only the
  // body that touches makes the difference.
  Deliver(breakable, ContactFrom(*crate.GetComponent<Collider2D>(), nullptr, {0, -3}));  // not the character
  EXPECT_TRUE(platform.activeSelf());
  Deliver(breakable, ContactFrom(*ch.collider, ch.rb, {0, -3}));
  // No frame runs after the delivery: the callback itself switches the platform off.
  EXPECT_FALSE(platform.activeSelf());
  EXPECT_EQ(sound.Played("BreakablePlatformJump"), 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
