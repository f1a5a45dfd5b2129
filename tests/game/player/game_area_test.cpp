#include <gtest/gtest.h>

#include "game/player/follow_player_ctrl.h"
#include "game/player/player_alt_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "tests/game/player/player_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// W = 10, w = 1, o = 0.2, camera at x = 0: the limits are at +-5.8.
struct WrapWorld {
  World w;
  Character ch;
  PlayerLevingGameAreaCtrl* area = nullptr;
  // Wrapping and isGameOverOnCollision are opposites, so the argument is stored inverted. The
  // frame has to run before time is stopped, and it lets the area take its widths from the two
  // sprites.
  explicit WrapWorld(bool wrapping = true) {
    MakeCamera(w);
    GameObject& rink = w.CreateGameObject("Rink");
    rink.AddComponent<SpriteRenderer>().SetSize({10, 20});
    ch = MakeCharacter(w);
    area = &ch.object->AddComponent<PlayerLevingGameAreaCtrl>();
    area->rink = rink;
    area->isGameOverOnCollision = !wrapping;
    ch.rb->gravityScale = 0;
    w.RunFrames(1);
    // No physics steps from here: the body keeps reporting where it was put.
    w.time().SetTimeScale(0);
  }
  // Moves only the physics body, which the area reads, while x() returns the transform that the
  // area changes. With time stopped the two can stay apart.
  void PutBodyAt(float x) { ch.rb->SetPosition({x, 3}); }
  float x() const { return ch.object->transform().position().x; }
};

TEST(PlayerLevingGameAreaCtrl, MeasuresTheRinkAndTheSprite) {
  WrapWorld f;
  EXPECT_FLOAT_EQ(f.area->cameraWidth, 10);
  EXPECT_FLOAT_EQ(f.area->playerWidth, 1);
}

TEST(PlayerLevingGameAreaCtrl, WrapLimitsAndTheOneFrameGuard) {
  struct Case {
    float px;
    float expectedX;
  };
  // Exactly 5.8 is still inside, while 0.01 more wraps the character to the opposite side, half a
  // unit inside the edge at 5.
  for (Case c : {Case{5.8f, 5.8f}, Case{-5.8f, -5.8f}, Case{5.81f, -4.5f}, Case{-5.81f, 4.5f}}) {
    // A new world for each case, so the guard set by one wrap cannot affect the next.
    WrapWorld f;
    f.PutBodyAt(c.px);
    f.w.Frame(kFrame);
    EXPECT_NEAR(f.x(), c.expectedX, 1e-5) << "px " << c.px;
    EXPECT_EQ(f.area->isPlayerMoved, c.px != c.expectedX) << "px " << c.px;
    EXPECT_FLOAT_EQ(f.ch.object->transform().position().y, 3);
  }
}

TEST(PlayerLevingGameAreaCtrl, TheFrameAfterAWrapOnlyClearsTheGuardWhileTheBodyLags) {
  WrapWorld f;
  f.PutBodyAt(5.81f);
  f.w.Frame(kFrame);
  ASSERT_NEAR(f.x(), -4.5f, 1e-5);
  ASSERT_NEAR(f.ch.rb->position().x, 5.81f, 1e-5);  // still the old side
  // The body still reports 5.81, beyond the limit, so this frame shows the guard at work: it is
  // used up and no second wrap is made.
  f.w.Frame(kFrame);
  EXPECT_FALSE(f.area->isPlayerMoved);
  EXPECT_NEAR(f.x(), -4.5f, 1e-5);  // not sent back
  // With time running again, a physics step brings the body to where the transform already is.
  f.w.time().SetTimeScale(1);
  f.w.Frame(kFrame);  // the body catches up; inside the limits nothing moves
  EXPECT_NEAR(f.ch.rb->position().x, -4.5f, 1e-3);
  EXPECT_FALSE(f.area->isPlayerMoved);
}

TEST(PlayerLevingGameAreaCtrl, WithWrappingOffTheCharacterLeavesTheField) {
  WrapWorld f(false);
  // Well beyond the 5.8 at which the character would otherwise be wrapped.
  f.PutBodyAt(9);
  f.w.RunFrames(3);
  EXPECT_FLOAT_EQ(f.x(), 9);
}

TEST(FollowPlayerCtrl, AFollowerStartingThreeUnitsAboveSettlesTwentyEightAbove) {
  World w;
  GameObject& followed = w.CreateGameObject("Followed");
  followed.transform().SetPosition({1, 2, 0});
  GameObject& follower = w.CreateGameObject("Follower");
  follower.transform().SetPosition({1, 5, 0});
  auto& follow = follower.AddComponent<FollowPlayerCtrl>();
  follow.playerObject = followed;
  w.RunFrames(1);
  // The starting gap of 5 - 2 = 3 plus a fixed 25.
  EXPECT_FLOAT_EQ(follow.yOffset, 28);
  followed.transform().SetPosition({-2, 2, 0});
  // Two seconds, as the follower approaches its place gradually and has to be within 0.001 of it.
  w.RunFrames(120);
  EXPECT_NEAR(follower.transform().position().y - 2, 28, 1e-3);
  EXPECT_NEAR(follower.transform().position().x, -2, 1e-3);
}

TEST(PlayerALTCtrl, LandingOnTwoGroundCollidersRaisesTheEventTwice) {
  World w;
  constexpr int kGround = 8;
  GameObject& left = MakeSolid(w, "GroundL", {-0.5f, 0, 0}, false);
  GameObject& right = MakeSolid(w, "GroundR", {1.5f, 0, 0}, false);
  left.SetLayer(kGround);
  right.SetLayer(kGround);
  GameObject& walker = w.CreateGameObject("Walker");
  // Midway between the two ground pieces, so the walker comes down on both at once.
  walker.transform().SetPosition({0.5f, 3, 0});
  {
    World::BuildScope build(w);
    walker.AddComponent<BoxCollider2D>();
    walker.AddComponent<Rigidbody2D>().fixedRotation = true;
  }
  GameObject& feet = w.CreateGameObject("GroundCheck", &walker);
  feet.transform().SetLocalPosition({0, -0.55f, 0});
  auto& ctrl = walker.AddComponent<PlayerALTCtrl>();
  // The mask has one bit for each layer, so layer 8 is bit 8. The ground pieces must be on that
  // layer to count.
  ctrl.m_WhatIsGround = 1 << kGround;
  ctrl.m_GroundCheck = feet;
  int landings = 0;
  ctrl.OnLandEvent.AddListener([&] { ++landings; });
  // Ends on the very frame of the landing, so the count below holds the events of that landing
  // alone; 120 frames bound the wait.
  for (int i = 0; i < 120 && !ctrl.m_Grounded; ++i) w.Frame(kFrame);
  ASSERT_TRUE(ctrl.m_Grounded);
  EXPECT_EQ(landings, 2);
  w.RunFrames(10);
  EXPECT_EQ(landings, 2);  // standing is no new landing
}

TEST(PlayerALTCtrl, ACeilingKeepsTheCharacterCrouched) {
  World w;
  constexpr int kGround = 8;
  GameObject& roof = MakeSolid(w, "Roof", {0, 2, 0}, false);
  roof.SetLayer(kGround);
  GameObject& walker = w.CreateGameObject("Walker");
  walker.AddComponent<Rigidbody2D>().gravityScale = 0;
  GameObject& head = w.CreateGameObject("CeilingCheck", &walker);
  // Just below the middle of the roof at height 2, so the ceiling check finds it.
  head.transform().SetLocalPosition({0, 1.9f, 0});
  auto& ctrl = walker.AddComponent<PlayerALTCtrl>();
  ctrl.m_WhatIsGround = 1 << kGround;
  ctrl.m_CeilingCheck = head;
  // The walker floats with no ground check set, so control in the air is switched on before Move
  // is called.
  ctrl.m_AirControl = true;
  std::vector<bool> crouches;
  ctrl.OnCrouchEvent.AddListener([&](bool c) { crouches.push_back(c); });
  w.RunFrames(1);
  // The second argument asks for no crouch, yet the roof makes the character crouch, and the event
  // reports it once.
  ctrl.Move(1, false, false);
  EXPECT_TRUE(ctrl.m_wasCrouching);
  ASSERT_EQ(crouches.size(), 1u);
  EXPECT_TRUE(crouches[0]);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
