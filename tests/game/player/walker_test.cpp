// The walking behaviours on small worlds: PhysicsObject follows the ground by
// casting its shape (grounded by the slope of what it meets, walking along
// it), and PlayerMovement steers a PlayerALTCtrl by the keyboard's axis.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "game/player/physics_object.h"
#include "game/player/player_alt_ctrl.h"
#include "game/player/player_movement.h"
#include "tests/game/player/player_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// A body that wants to walk at `speed` units/s, as a subclass fills
// targetVelocity every frame.
class Walker : public PhysicsObject {
 public:
  float speed = 0;

 protected:
  void ComputeVelocity() override { targetVelocity.x = speed; }
};

struct WalkWorld {
  World w;
  GameObject* ground = nullptr;
  GameObject* body = nullptr;
  Walker* walker = nullptr;

  // A wide box 1 thick whose top face is tilted `slopeDegrees` (rising to
  // the right), its centre at the origin, and a kinematic 1 x 1 box released
  // from rest with its lowest corner `drop` above the face.
  explicit WalkWorld(float slopeDegrees, float drop = 1) : tilt(slopeDegrees * 3.14159265f / 180) {
    GameObject& g = w.CreateGameObject("Ground");
    g.transform().SetEulerZ(slopeDegrees);
    g.AddComponent<BoxCollider2D>().size = {40, 1};
    ground = &g;
    body = &w.CreateGameObject("Walker");
    body->transform().SetPosition({0, SurfaceAt(0.5f) + 0.5f + drop, 0});
    {
      World::BuildScope build(w);
      body->AddComponent<BoxCollider2D>().size = {1, 1};
      body->AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    }
    walker = &body->AddComponent<Walker>();
  }
  float tilt;  // radians
  Vector2 position() const { return walker->rb2d->position(); }
  // Height of the ground's top face at x.
  float SurfaceAt(float x) const { return 0.5f / std::cos(tilt) + x * std::tan(tilt); }
  // How far the body's lower right corner (the one nearest the face) is above it.
  float Clearance() const { return position().y - 0.5f - SurfaceAt(position().x + 0.5f); }
  // Steps until the body has met the ground and stopped falling, or 3 s.
  void Settle() {
    for (int i = 0; i < 180; ++i) {
      w.Frame(kFrame);
      if (walker->grounded && walker->velocity.y > -0.5f) return;
    }
  }
};

TEST(PhysicsObject, FallsOntoFlatGroundAndRestsThereAShellAbove) {
  WalkWorld s(0, 2);
  s.Settle();
  ASSERT_TRUE(s.walker->grounded);
  s.w.RunFrames(30);
  EXPECT_TRUE(s.walker->grounded) << "standing still keeps meeting the ground";
  EXPECT_EQ(s.walker->groundNormal, Vector2(0, 1));
  // Gravity adds a step's worth of fall; the projection takes it away again.
  EXPECT_NEAR(s.walker->velocity.y, 0, 0.5f);
  // Ground top at 0.5, body half-height 0.5, kept a shell's width off.
  EXPECT_NEAR(s.position().y, 1 + PhysicsObject::shellRadius, 0.01f);
  EXPECT_NEAR(s.position().x, 0, 1e-4f);
}

// Grounded only on ground flatter than the threshold: the normal of a face
// tilted a degrees has a y of cos a, against minGroundNormalY 0.65 (about 49.5).
struct SlopeCase {
  float degrees;
  bool grounded;
};

class PhysicsObjectSlope : public testing::TestWithParam<SlopeCase> {};

TEST_P(PhysicsObjectSlope, GroundIsWhatIsFlatEnough) {
  const SlopeCase c = GetParam();
  WalkWorld s(c.degrees, 0.5f);
  bool everGrounded = false;
  float clearance = s.Clearance();
  for (int i = 0; i < 90; ++i) {
    s.w.Frame(kFrame);
    everGrounded = everGrounded || s.walker->grounded;
    clearance = std::min(clearance, s.Clearance());
  }
  EXPECT_EQ(everGrounded, c.grounded) << c.degrees << " degrees";
  if (c.grounded) {
    const float a = c.degrees * 3.14159265f / 180;
    EXPECT_NEAR(s.walker->groundNormal.x, -std::sin(a), 1e-3f);
    EXPECT_NEAR(s.walker->groundNormal.y, std::cos(a), 1e-3f);
  }
  // Either way the body stops on the face: it never sinks into the ground.
  EXPECT_GT(clearance, -0.01f);
  EXPECT_LT(clearance, 0.05f) << "it came down onto the face";
}

INSTANTIATE_TEST_SUITE_P(Slopes, PhysicsObjectSlope,
                         testing::Values(SlopeCase{0, true}, SlopeCase{30, true}, SlopeCase{45, true},
                                         SlopeCase{55, false}, SlopeCase{70, false}),
                         [](const testing::TestParamInfo<SlopeCase>& info) {
                           return std::to_string(static_cast<int>(info.param.degrees)) + "Degrees";
                         });

// Walking goes along the face of the ground met last, at the target speed:
// flat ground keeps the height, a slope is climbed, not dug into.
class PhysicsObjectWalk : public testing::TestWithParam<float> {};

TEST_P(PhysicsObjectWalk, WalksAlongTheGroundAtItsTargetSpeedAndBack) {
  const float degrees = GetParam();
  WalkWorld s(degrees, 0.2f);
  s.Settle();
  ASSERT_TRUE(s.walker->grounded);
  s.walker->speed = 2;
  const Vector2 start = s.position();
  s.w.RunFrames(30);
  const Vector2 moved = s.position() - start;
  EXPECT_NEAR(glm::length(moved), 1, 0.05f) << "half a second at 2 units/s";
  // The direction of the face, (cos a, sin a).
  EXPECT_NEAR(std::atan2(moved.y, moved.x) * 180 / 3.14159265f, degrees, 1.0f);
  EXPECT_TRUE(s.walker->grounded);
  s.walker->speed = -2;
  s.w.RunFrames(30);
  EXPECT_NEAR(s.position().x, start.x, 0.05f) << "and back";
  EXPECT_NEAR(s.position().y, start.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Slopes, PhysicsObjectWalk, testing::Values(0.0f, 20.0f),
                         [](const testing::TestParamInfo<float>& info) {
                           return std::to_string(static_cast<int>(info.param)) + "Degrees";
                         });

TEST(PhysicsObject, BeforeItsFirstGroundItMovesNoDistanceSideways) {
  WalkWorld s(0, 20);
  s.walker->speed = 5;
  const float x = s.position().x;
  s.w.RunFrames(20);
  ASSERT_FALSE(s.walker->grounded);
  EXPECT_LT(s.position().y, 1 + 20 - 0.5f) << "it falls";
  EXPECT_EQ(s.position().x, x);
}

// PlayerMovement on a grounded PlayerALTCtrl: the arrow keys walk it that way,
// no key leaves it standing.
struct WalkerSteerCase {
  const char* name;
  Key key;  // Key::Count: none held
  int direction;
};

class PlayerMovementSteering : public testing::TestWithParam<WalkerSteerCase> {};

TEST_P(PlayerMovementSteering, TheKeysWalkTheCharacter) {
  const WalkerSteerCase c = GetParam();
  World w;
  constexpr int kGround = 8;
  GameObject& floor = w.CreateGameObject("Floor");
  floor.SetLayer(kGround);
  floor.AddComponent<BoxCollider2D>().size = {200, 1};
  GameObject& walker = w.CreateGameObject("Walker");
  walker.transform().SetPosition({0, 1.2f, 0});
  {
    World::BuildScope build(w);
    walker.AddComponent<BoxCollider2D>().size = {0.8f, 1};
    auto& rb = walker.AddComponent<Rigidbody2D>();
    rb.fixedRotation = true;
  }
  GameObject& feet = w.CreateGameObject("GroundCheck", &walker);
  feet.transform().SetLocalPosition({0, -0.55f, 0});
  auto& ctrl = walker.AddComponent<PlayerALTCtrl>();
  ctrl.m_WhatIsGround = 1 << kGround;
  ctrl.m_GroundCheck = feet;
  ctrl.m_MovementSmoothing = 0.1f;
  auto& driver = walker.AddComponent<PlayerMovement>();
  driver.controller = ctrl;
  w.RunFrames(30);
  ASSERT_TRUE(ctrl.m_Grounded);
  if (c.key != Key::Count) Input::Of(w).SetKey(c.key, true);
  const float x = walker.transform().position().x;
  w.RunFrames(60);
  EXPECT_EQ(driver.horizontalMove, c.direction * driver.runSpeed);
  const float moved = walker.transform().position().x - x;
  if (c.direction == 0) EXPECT_NEAR(moved, 0, 0.05f);
  else EXPECT_GT(moved * static_cast<float>(c.direction), 1.0f) << "a second of walking";
  EXPECT_EQ(ctrl.m_FacingRight, c.direction >= 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayerMovementSteering,
                         testing::Values(WalkerSteerCase{"Right", Key::Right, 1}, WalkerSteerCase{"D", Key::D, 1},
                                         WalkerSteerCase{"Left", Key::Left, -1},
                                         WalkerSteerCase{"None", Key::Count, 0}),
                         [](const testing::TestParamInfo<WalkerSteerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
