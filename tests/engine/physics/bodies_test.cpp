// Bodies: positions, activation, gravity, forces, shapes and queries.
#include <cmath>
#include <functional>

#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

TEST_F(PhysicsTest, MovedTransformReachesTheBodyOnlyAtTheNextStep) {
  GameObject& ball = Ball("Ball", {0, 0});
  // Without gravity, the transform write below is the one thing that can move the ball.
  Body(ball).gravityScale = 0;
  // Lets the body settle into the physics world at (0, 0) before its transform is moved.
  Frames(1);
  ball.transform().SetPosition({5, 7, 0});
  // The physics world still has it where it was: the wrap guard relies on this.
  EXPECT_EQ(Body(ball).position(), Vector2(0, 0));
  Frames(1);
  EXPECT_NEAR(Body(ball).position().x, 5, 1e-5);
  EXPECT_NEAR(Body(ball).position().y, 7, 1e-5);
  EXPECT_NEAR(ball.transform().position().x, 5, 1e-5);
}

TEST_F(PhysicsTest, ABodyThatFallsAsleepLeavesItsTransformWhereItStopped) {
  // Drifting under the sleep tolerance, it still moves in the step in which
  // it falls asleep; its transform must not keep the step before.
  GameObject& ball = Ball("Ball", {0, 0});
  Body(ball).gravityScale = 0;
  Body(ball).SetVelocity({0.005f, 0});
  Vector2 last{-1, -1};
  int still = 0;
  for (int frame = 0; frame < 600 && still < 5; ++frame) {
    Frames(1);
    still = Body(ball).position() == last ? still + 1 : 0;
    last = Body(ball).position();
  }
  ASSERT_EQ(still, 5) << "the body never fell asleep";
  EXPECT_GT(last.x, 0);
  EXPECT_EQ(ball.transform().position().x, last.x);
  EXPECT_EQ(ball.transform().position().y, last.y);
}

// Unlike a write to the transform, setting the body's position changes both sides without a step.
// The velocity survives: 60 frames at 1 unit per second lead from x = -3 to -2.
TEST_F(PhysicsTest, SetPositionTeleportsAtOnce) {
  GameObject& ball = Ball("Ball", {0, 0});
  Body(ball).gravityScale = 0;
  Body(ball).SetVelocity({1, 0});
  Body(ball).SetPosition({-3, 2});
  EXPECT_EQ(Body(ball).position(), Vector2(-3, 2));
  EXPECT_EQ(ball.transform().position(), Vector3(-3, 2, 0));
  Frames(60);
  EXPECT_NEAR(Body(ball).position().x, -2, 1e-3);  // velocity kept
}

TEST_F(PhysicsTest, TransformFollowsATurningBodyAndKeepsARotationSetByCode) {
  GameObject& ball = Ball("Ball", {0, 0});
  Rigidbody2D& body = Body(ball);
  body.gravityScale = 0;
  body.angularDrag = 0;
  // Maps any angle into 0 to 360, the range eulerZ is compared in. fmod keeps the sign, so -90
  // becomes -90 + 360 = 270. The outer fmod brings 30 + 360 back to 30.
  auto wrapped = [](float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); };
  auto follows = [&](const char* when) {
    EXPECT_NEAR(ball.transform().eulerZ(), wrapped(body.rotation()), 1e-3) << when;
  };
  // 90 frames are 1.5 s, so the body turns by -405 degrees, more than a full circle.
  body.SetAngularVelocity(-270);
  for (int i = 0; i < 90; ++i) {  // through 0 and on past a full turn
    Frames(1);
    follows("turning");
  }
  // Code turns the stopped body: the transform keeps exactly what was set
  // (400 degrees: the body holds 40, and RotationZ(40) is the opposite
  // quaternion), the body takes it, and both stay there.
  body.SetAngularVelocity(0);
  Frames(1);
  ball.transform().SetRotation(RotationZ(400));
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    // Exact equality on the quaternion notices if the step writes the body's 40 degrees back over
    // it: same orientation, opposite signs.
    EXPECT_EQ(ball.transform().rotation(), RotationZ(400));
    EXPECT_NEAR(body.rotation(), 40, 1e-3);
  }
  // Turning again, the transform follows from there.
  body.SetAngularVelocity(60);
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    follows("turning again");
  }
  // 40 degrees plus 60 per second for half a second. The tolerance allows for about one step of
  // turning.
  EXPECT_NEAR(ball.transform().eulerZ(), 70, 1.5);
}

TEST_F(PhysicsTest, ReactivatedBodyStartsWhereTheTransformIsNow) {
  GameObject& ground = Box("Ground", {0, 0}, {40, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  // Time to fall and land, which gives the first of the two CollisionEnter counts checked at the
  // end.
  Frames(90);
  ball.SetActive(false);
  // Gone from queries at once.
  EXPECT_EQ(physics.OverlapCircle({0, 0.6f}, 0.2f), ground.GetComponent<Collider2D>());
  ball.transform().SetPosition({10, 6, 0});
  Frames(30);  // inactive: it neither falls nor is seen
  EXPECT_EQ(ball.transform().position(), Vector3(10, 6, 0));
  ball.SetActive(true);
  // Read before any frame runs: activation itself places the body at the transform.
  EXPECT_EQ(Body(ball).position(), Vector2(10, 6));
  Frames(120);
  EXPECT_NEAR(ball.transform().position().x, 10, 1e-3);
  // The ground reaches to x = 20, so the ball lands on it again: top at 0.5 plus the ball's radius
  // of 0.5.
  EXPECT_NEAR(ball.transform().position().y, 1, 0.02);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 2);
  // The deactivation ended the first contact; only the side still active hears it.
  EXPECT_EQ(Rec(ground).Count("CollisionExit"), 1);
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 0);
}

TEST_F(PhysicsTest, GravityChangedBetweenStepsAppliesToEveryDynamicBody) {
  // The character's controller writes gravity in every physics step.
  struct Writer : Behaviour {
    void FixedUpdate() override { Physics2D::Of(world()).SetGravity({0, -20}); }
  };
  GameObject& a = Ball("A", {0, 0});
  GameObject& b = Ball("B", {5, 0});
  Body(b).gravityScale = 0.5f;
  GameObject& k = Ball("K", {10, 0}, 0.5f, RigidbodyType2D::Kinematic);
  a.AddComponent<Writer>();
  Frames(30);
  EXPECT_EQ(physics.gravity(), Vector2(0, -20));
  // 30 frames are 0.5 s, giving -10 for A and -5 for B with its half scale. The tolerance is tight
  // enough that one step at half this gravity, off by about 0.17, would fail.
  EXPECT_NEAR(Body(a).velocity().y, -20 * 0.5f, 1e-3);
  EXPECT_NEAR(Body(b).velocity().y, -10 * 0.5f, 1e-3);
  EXPECT_EQ(Body(k).velocity().y, 0);
}

TEST_F(PhysicsTest, GravityChangeWakesSleepingBodies) {
  Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 1});
  Frames(180);  // long enough to fall asleep
  // Box2D leaves sleeping bodies out of the simulation, so new gravity has no effect on them
  // unless they are woken.
  physics.SetGravity({0, 5});
  Frames(30);
  // Half a second at 5 upward lifts the ball by roughly 0.6 from its rest at y = 1.
  EXPECT_GT(ball.transform().position().y, 1.5f);
}

TEST_F(PhysicsTest, ForceLastsOneStepAndImpulseActsAtOnce) {
  GameObject& a = Ball("A", {0, 0});
  GameObject& b = Ball("B", {5, 0});
  physics.SetGravity({0, 0});
  Body(a).SetMass(2);
  Body(b).SetMass(2);
  EXPECT_FLOAT_EQ(Body(a).mass(), 2);
  Body(a).AddForce({120, 0});
  Body(b).AddForce({4, 0}, ForceMode2D::Impulse);
  // An impulse changes the velocity at once, by 4 / 2 = 2, before a step has run.
  EXPECT_NEAR(Body(b).velocity().x, 2, 1e-5);
  // Ten frames, not one: a force that stayed on would bring A to 10 instead of 1.
  Frames(10);
  // F / m * dt for a single step of 1/60 s.
  EXPECT_NEAR(Body(a).velocity().x, 1, 1e-4);
  EXPECT_NEAR(Body(b).velocity().x, 2, 1e-5);
}

TEST_F(PhysicsTest, ForceOnAFreshlyInstantiatedBodyIsApplied) {
  // As a shooter does: make the bullet, push it, all in one frame.
  Template bullet("Bullet", [](GameObject& o) {
    // With gravity off, a downward velocity can come from the force alone.
    o.AddComponent<Rigidbody2D>().gravityScale = 0;
    o.AddComponent<CircleCollider2D>().radius = 0.1f;
  });
  GameObject& b = world.Instantiate(bullet, {1, 2, 0}, IdentityRotation());
  // No step has run since the bullet was made, so the force must not be lost while the body is
  // new.
  b.GetComponent<Rigidbody2D>()->AddForce({0, -10});
  Frames(1);
  EXPECT_LT(b.GetComponent<Rigidbody2D>()->velocity().y, 0);
  EXPECT_NEAR(b.transform().position().x, 1, 1e-5);
}

TEST_F(PhysicsTest, KinematicMovePositionSweepsAndPushes) {
  physics.SetGravity({0, 0});
  GameObject& pusher = world.CreateGameObject("Pusher");
  auto& rb = pusher.AddComponent<Rigidbody2D>();
  rb.bodyType = RigidbodyType2D::Kinematic;
  pusher.AddComponent<BoxCollider2D>();
  // The ball's left side is at 0.7 and the box's right face at 0.5, so there is a gap of 0.2
  // before contact.
  GameObject& ball = Ball("Ball", {1.2f, 0});
  Frames(1);
  EXPECT_TRUE(rb.isKinematic());
  for (int i = 1; i <= 30; ++i) {
    // A fresh target for every frame, 0.05 further each time, ending at 1.5.
    rb.MovePosition({0.05f * i, 0});
    Frames(1);
  }
  EXPECT_NEAR(rb.position().x, 1.5f, 1e-4);
  EXPECT_EQ(rb.velocity(), Vector2(0, 0));  // moving it leaves no velocity behind
  // The box's face ends at 1.5 + 0.5 = 2, which puts the ball's centre near 2.5. The bound leaves
  // some room for contact tolerance.
  EXPECT_GT(ball.transform().position().x, 2.4f);
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheAncestorBodyWithScale) {
  GameObject& body = world.CreateGameObject("Body");
  body.transform().SetPosition({0, 5, 0});
  body.transform().SetLocalScale({2, 2, 1});
  auto& rb = body.AddComponent<Rigidbody2D>();
  GameObject& child = world.CreateGameObject("Part", &body);
  child.transform().SetLocalPosition({1, 0, 0});
  auto& box = child.AddComponent<BoxCollider2D>();
  box.size = {0.5f, 0.5f};
  Frames(1);
  // The collider has no body on its own object and attaches to the one on its parent.
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_EQ(rb.attachedColliders().size(), 1u);
  // The body's scale of 2 applies to both offset and size: local x of 1 becomes 2, and 0.5 becomes
  // 1 wide.
  Bounds2D bounds = box.bounds();
  EXPECT_NEAR(bounds.center.x, 2, 1e-3);
  EXPECT_NEAR(bounds.size().x, 1, 1e-3);
  // Mass from the scaled area (1 x 1) at density 1.
  EXPECT_NEAR(rb.mass(), 1, 1e-3);
  Frames(30);
  EXPECT_LT(child.transform().position().y, 4.9f);  // it moves with the body
  EXPECT_NEAR(child.transform().position().x, 2, 1e-3);
}

TEST_F(PhysicsTest, ChangesBetweenADeepColliderAndItsBodyReshapeIt) {
  GameObject& body = world.CreateGameObject("Body");
  body.transform().SetPosition({0, 5, 0});
  auto& rb = body.AddComponent<Rigidbody2D>();
  rb.gravityScale = 0;
  GameObject& mid = world.CreateGameObject("Mid", &body);
  GameObject& part = world.CreateGameObject("Part", &mid);
  GameObject& holder = world.CreateGameObject("Holder");
  auto& box = part.AddComponent<BoxCollider2D>();
  box.size = {0.5f, 0.5f};
  Frames(3);
  EXPECT_NEAR(box.bounds().size().x, 0.5f, 1e-3);
  struct Step {
    const char* name;
    std::function<void()> apply;
    float centerX, width;
  } steps[] = {
      {"middle scaled", [&] { mid.transform().SetLocalScale({2, 2, 1}); }, 0, 1},
      {"middle moved", [&] { mid.transform().SetLocalPosition({1, 0, 0}); }, 1, 1},
      {"part moved", [&] { part.transform().SetLocalPosition({0.5f, 0, 0}); }, 2, 1},
      {"body scaled", [&] { body.transform().SetLocalScale({0.5f, 0.5f, 1}); }, 1, 0.5f},
      {"part moved to the body", [&] { part.transform().SetParent(&body.transform(), false); }, 0.25f, 0.25f},
      // Above the body only scale counts, and a new parent's too.
      {"holder moved", [&] { holder.transform().SetPosition({3, 0, 0}); }, 0.25f, 0.25f},
      {"body put under the holder", [&] { body.transform().SetParent(&holder.transform(), true); }, 0.25f, 0.25f},
      {"holder scaled", [&] { holder.transform().SetLocalScale({2, 2, 1}); }, -2.5f, 0.5f},
  };
  for (const Step& s : steps) {
    s.apply();
    Frames(1);
    EXPECT_NEAR(box.bounds().center.x, s.centerX, 1e-3) << s.name;
    EXPECT_NEAR(box.bounds().size().x, s.width, 1e-3) << s.name;
  }
}

TEST_F(PhysicsTest, AddingABodyLaterMovesItsCollidersOntoIt) {
  GameObject& o = world.CreateGameObject("Late");
  o.transform().SetPosition({0, 3, 0});
  auto& circle = o.AddComponent<CircleCollider2D>();
  Frames(1);
  // A collider with no Rigidbody2D above it reports none and stays in place.
  EXPECT_EQ(circle.attachedRigidbody(), nullptr);
  auto& rb = o.AddComponent<Rigidbody2D>();
  // Attached as soon as the body is added, with no frame in between.
  EXPECT_EQ(circle.attachedRigidbody(), &rb);
  Frames(30);
  EXPECT_LT(o.transform().position().y, 2.9f);
  // Destroys the component alone. The object and its collider live on, and the frame after it lets
  // the removal take effect before y is sampled.
  world.Destroy(rb);
  Frames(1);
  float y = o.transform().position().y;
  Frames(30);
  EXPECT_EQ(o.transform().position().y, y);  // static again
  EXPECT_EQ(circle.attachedRigidbody(), nullptr);
  EXPECT_TRUE(circle.isBuilt());
}

TEST_F(PhysicsTest, DeactivatedCollidersKeepTheirShapesAndComeBackWhereTheyAreNow) {
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {20, 0.6f});
  GameObject& loose = Box("Loose", {-20, 0}, {1, 1});
  // Kinematic, so that it hangs in place without ground under it.
  GameObject& looseBall = Ball("LooseBall", {-30, 0}, 0.5f, RigidbodyType2D::Kinematic);
  Frames(1);
  // Counted after a frame, once the bodies exist, as the reference for the check that deactivation
  // removes none.
  const int bodies = physics.bodyCount();
  ground.SetActive(false);
  ball.SetActive(false);
  // Parked with their bodies: out of every query, nothing destroyed.
  EXPECT_EQ(physics.bodyCount(), bodies);
  EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.2f), nullptr);
  EXPECT_EQ(physics.OverlapCircle({20, 0.6f}, 0.2f), nullptr);
  // Both move while inactive. Their old places must stay empty and the new ones count once they
  // are active again.
  ground.transform().SetPosition({5, 0, 0});
  ball.transform().SetPosition({5, 2, 0});
  // A collider switched off while parked does not come back with its object.
  for (GameObject* o : {&loose, &looseBall}) {
    // The order matters: the collider is disabled while its object is inactive, then the object
    // alone is activated.
    o->SetActive(false);
    o->GetComponent<Collider2D>()->SetEnabled(false);
    o->SetActive(true);
  }
  ground.SetActive(true);
  ball.SetActive(true);
  // Dropped over the two switched-off colliders. Had either come back, its ball would rest above
  // it instead of falling below -5.
  GameObject& dropA = Ball("DropA", {-20, 2});
  GameObject& dropB = Ball("DropB", {-30, 2});
  Frames(120);
  EXPECT_LT(dropA.transform().position().y, -5) << "fell through the switched-off box";
  EXPECT_LT(dropB.transform().position().y, -5) << "fell through the switched-off ball";
  EXPECT_EQ(physics.OverlapCircle({0, 0}, 0.2f), nullptr);
  EXPECT_EQ(physics.OverlapCircle({5, 0}, 0.2f), ground.GetComponent<Collider2D>());
  EXPECT_NEAR(ball.transform().position().x, 5, 1e-3);
  EXPECT_NEAR(ball.transform().position().y, 1, 0.02);  // landed on the ground where it is now
}

TEST_F(PhysicsTest, StaticColliderFollowsItsMovedTransform) {
  GameObject& platform = Box("Platform", {20, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  // Builds the platform's shape at x = 20 first. Otherwise the move below would merely set where
  // it starts.
  Frames(1);
  platform.transform().SetPosition({0, 0, 0});  // a pool handing it out again
  Frames(90);
  // The ball rests at 0.5 + 0.5 = 1 only if the shape has moved under it along with the transform.
  EXPECT_NEAR(ball.transform().position().y, 1, 0.02f);
}

// ---- Shapes -------------------------------------------------------------------------

TEST_F(PhysicsTest, LargeConvexPolygonIsSplitAndConcaveOneRefused) {
  GameObject& ground = world.CreateGameObject("Ground");
  auto& poly = ground.AddComponent<PolygonCollider2D>();
  // Twelve corners are more than the eight Box2D allows in one polygon by default, so the shape
  // has to be built from several.
  for (int i = 0; i < 12; ++i) {
    // The half step puts corners at 75 and 105 degrees, which have the same height and form a
    // level top edge.
    float a = 6.2831853f * (i + 0.5f) / 12;  // a flat top
    poly.points.push_back({3 * std::cos(a), 3 * std::sin(a)});
  }
  GameObject& ball = Ball("Ball", {0, 6});
  Frames(120);
  EXPECT_TRUE(poly.isBuilt());
  // The top edge lies at 3 * cos(15 degrees), about 2.90, and the ball's radius adds 0.5.
  EXPECT_NEAR(ball.transform().position().y, 3 * std::cos(3.14159265f / 12) + 0.5f, 0.05f);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);  // one report for the whole polygon

  // Starts capturing after the valid polygon has run, so the lines counted below belong to the
  // concave one.
  ScopedLogCapture log;
  GameObject& bad = world.CreateGameObject("Bad");
  auto& concave = bad.AddComponent<PolygonCollider2D>();
  // The outline turns inward at (1, 0.2), which makes it concave.
  concave.points = {{0, 0}, {2, 0}, {1, 0.2f}, {2, 2}, {0, 2}};
  Frames(1);
  EXPECT_FALSE(concave.isBuilt());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines()[0].text.find("'Bad'"), std::string::npos);
  EXPECT_NE(log.lines()[0].text.find("convex"), std::string::npos);
  Frames(5);
  EXPECT_EQ(log.lines().size(), 1u);  // said once, not every step
}

// Three shapes without usable extent: a box of zero height, a box squashed to 0.001 by its
// object's scale, and an edge with a single point. They must be turned away before Box2D, which
// asserts on such geometry.
TEST_F(PhysicsTest, DegenerateShapesAreRefusedWithoutAborting) {
  ScopedLogCapture log;
  GameObject& o = world.CreateGameObject("Flat");
  auto& box = o.AddComponent<BoxCollider2D>();
  box.size = {1, 0};
  GameObject& s = world.CreateGameObject("Squashed");
  s.transform().SetLocalScale({1, 0.001f, 1});
  s.AddComponent<BoxCollider2D>();
  GameObject& e = world.CreateGameObject("Edge");
  e.AddComponent<EdgeCollider2D>().points = {{0, 0}};
  Frames(2);
  EXPECT_FALSE(box.isBuilt());
  EXPECT_FALSE(s.GetComponent<BoxCollider2D>()->isBuilt());
  EXPECT_FALSE(e.GetComponent<EdgeCollider2D>()->isBuilt());
  // One message per shape, although two frames have run.
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(PhysicsTest, EdgeLineCarriesABodyAcrossItsSegments) {
  GameObject& ground = world.CreateGameObject("Ground");
  auto& edge = ground.AddComponent<EdgeCollider2D>();
  // Three points make two segments that meet at x = 0, in the ball's path.
  edge.points = {{-5, 0}, {0, 0}, {5, 0}};
  ground.AddComponent<Recorder>();
  GameObject& ball = Ball("Ball", {-2, 1});
  Frames(60);
  // Sets the horizontal speed and passes the vertical one through, so the resting contact is not
  // disturbed.
  Body(ball).SetVelocity({3, Body(ball).velocity().y});
  Frames(90);
  EXPECT_GT(ball.transform().position().x, 0.5f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.03f);
  // Crossing from one segment to the next is no new contact: both belong to one collider, so there
  // is one enter and no exit.
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 0);
}

// ---- Queries -------------------------------------------------------------------------

TEST_F(PhysicsTest, OverlapCircleFindsExactlyTheCollidersOnTheMask) {
  // The Near boxes and Off lie 1 away from the origin with their closest side at 0.5, within the
  // circle of radius 1. Far0 starts at 4.5.
  GameObject& near0 = Box("Near0", {1, 0}, {1, 1});
  GameObject& near3 = Box("Near3", {-1, 0}, {1, 1}, /*trigger=*/true);
  near3.SetLayer(3);
  GameObject& near5 = Box("Near5", {0, 1}, {1, 1});
  near5.SetLayer(5);
  Box("Far0", {5, 0}, {1, 1});
  GameObject& off = Box("Off", {0, -1}, {1, 1});
  off.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Frames(1);

  std::vector<Collider2D*> found;
  // Room for more than the expected hits, so a vector that is filled in place keeps its storage.
  found.reserve(8);
  Collider2D* const* storage = found.data();
  // Near5 fails the mask, Off is disabled and Far0 is out of reach, which leaves Near0 and the
  // trigger Near3.
  int n = physics.OverlapCircleAll({0, 0}, 1.0f, (1 << 0) | (1 << 3), found);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(found.data(), storage);  // the caller's buffer, not a new one
  std::vector<std::string> names{found[0]->gameObject().name(), found[1]->gameObject().name()};
  // The test does not rely on the order in which the query reports its hits.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Near0", "Near3"}));

  physics.queriesHitTriggers = false;
  // Without triggers Near3 drops out. The next two calls find Near5 by its layer, then nothing, as
  // a radius of 0.2 ends short of 0.5.
  EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1.0f, (1 << 0) | (1 << 3), found), 1);
  EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 1.0f, 1 << 5, found), 1);
  EXPECT_EQ(physics.OverlapCircleAll({0, 0}, 0.2f, Physics2D::kAllLayers, found), 0);
  (void)near0;
}

// Sets up a kinematic 1 x 1 box at y = 5 with three targets straight below it: the trigger Zone at
// 2, on layer 2, then Ground at 0 and Deeper at -3. The sides are left free, so a test can add its
// own obstacle there.
class CastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    mover = &world.CreateGameObject("Mover");
    mover->transform().SetPosition({0, 5, 0});
    rb = &mover->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    mover->AddComponent<BoxCollider2D>();  // 1 x 1
    Box("Ground", {0, 0}, {4, 1});
    Box("Deeper", {0, -3}, {4, 1});
    GameObject& zone = Box("Zone", {0, 2}, {4, 0.5f}, /*trigger=*/true);
    zone.SetLayer(2);
    // Gives the colliders a step to be built before the tests cast against them.
    Frames(1);
    hits.reserve(16);
  }
  GameObject* mover = nullptr;
  Rigidbody2D* rb = nullptr;
  std::vector<RaycastHit2D> hits;
};

TEST_F(CastTest, StopsAtTheFirstHitWithTheSurfaceNormal) {
  ContactFilter2D filter;
  int n = rb->Cast({0, -1}, filter, hits, 20);
  // The default filter passes over the trigger Zone. Both solid boxes are reported, nearest first,
  // not just the closer one.
  ASSERT_EQ(n, 2);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Ground");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Deeper");
  // From the mover's bottom (4.5) to the ground's top (0.5), less Box2D's skin.
  EXPECT_NEAR(hits[0].distance, 4.0f, 0.03f);
  EXPECT_NEAR(hits[0].normal.x, 0, 1e-4);
  EXPECT_NEAR(hits[0].normal.y, 1, 1e-4);
  EXPECT_NEAR(hits[0].point.y, 0.5f, 0.03f);
  // Ground has a collider but no Rigidbody2D.
  EXPECT_EQ(hits[0].rigidbody, nullptr);
  // The fraction is relative to the length of the cast: about 4 / 20 = 0.2.
  EXPECT_NEAR(hits[0].fraction, hits[0].distance / 20, 1e-5);

  EXPECT_EQ(rb->Cast({0, -1}, filter, hits, 3.0f), 0);  // short of everything solid
  EXPECT_EQ(rb->Cast({1, 0}, filter, hits, 20), 0);
}

TEST_F(CastTest, FilterDecidesOnTriggersAndLayers) {
  ContactFilter2D filter;
  filter.useTriggers = true;
  // With triggers let in, Zone joins the two solid boxes and comes first, its top at 2.25 being
  // the nearest.
  ASSERT_EQ(rb->Cast({0, -1}, filter, hits, 20), 3);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Zone");
  filter.SetLayerMask(1 << 2);
  ASSERT_EQ(rb->Cast({0, -1}, filter, hits, 20), 1);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Zone");
  // The mask a layer collides with, as a walking controller builds its filter.
  physics.IgnoreLayerCollision(0, 2);
  ContactFilter2D byMatrix;
  byMatrix.useTriggers = true;
  byMatrix.SetLayerMask(physics.GetLayerCollisionMask(mover->layer()));
  // Ignoring the pair takes layer 2 out of the mask for the mover's layer, so Zone is left out by
  // layer although triggers are admitted.
  EXPECT_EQ(rb->Cast({0, -1}, byMatrix, hits, 20), 2);
}

TEST_F(CastTest, SideWallNormalFacesTheCaster) {
  // No frame runs before the cast, so a collider that was just created must already be found.
  Box("Wall", {4, 5}, {1, 4});
  ContactFilter2D filter;
  ASSERT_EQ(rb->Cast({1, 0}, filter, hits, 10), 1);
  // The normal points back against the cast. The distance runs from the mover's right side at 0.5
  // to the wall's left side at 3.5.
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);
  EXPECT_NEAR(hits[0].distance, 3.0f, 0.03f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestOnTheMask) {
  Box("A", {0, 3}, {2, 1});
  GameObject& b = Box("B", {0, 6}, {2, 1});
  b.SetLayer(4);
  Frames(1);
  RaycastHit2D hit = physics.Raycast({0, 0}, {0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "A");
  // The ray meets A's underside at 3 - 0.5 = 2.5, where the surface faces down.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
  EXPECT_NEAR(hit.normal.y, -1, 1e-4);
  // A lies in front but is not on layer 4, so the ray passes it and reaches B.
  hit = physics.Raycast({0, 0}, {0, 1}, 10, 1 << 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name(), "B");
  // A length of 2 ends before A's underside at 2.5.
  EXPECT_FALSE(physics.Raycast({0, 0}, {0, 1}, 2));
  // A zero direction cannot be normalized. It counts as no hit.
  EXPECT_FALSE(physics.Raycast({0, 0}, {0, 0}, 2));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
