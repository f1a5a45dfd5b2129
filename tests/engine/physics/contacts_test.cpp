// Contacts and triggers through the real frame loop.
#include "tests/engine/physics/physics_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// Drops balls onto boxes, runs the world for a set number of frames, then checks both what the
// contact hooks reported and where the bodies ended up. Hook counts come from the Recorder that
// the fixture puts on its balls and boxes, and they add up over a whole test, so a later check
// includes earlier hits. Expected heights follow from the shapes: a ball of radius 0.5 on a box
// one unit high centred at 0 rests at 0.5 + 0.5 = 1. Layers, one-way platforms and a trigger body
// moved through its transform build on those basic landings.
TEST_F(PhysicsTest, BallLandingOnPlatformReportsOneContactWithNegativeRelativeVelocity) {
  GameObject& platform = Box("Platform", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 3});
  // Two seconds of play. The 2 m fall takes about sqrt(2 * 2 / 9.81) = 0.64 s, which leaves time
  // for the ball to settle before its height is checked.
  Frames(120);

  const Recorder& b = Rec(ball);
  ASSERT_EQ(b.Count("CollisionEnter"), 1);
  const auto* hit = b.First("CollisionEnter");
  EXPECT_EQ(hit->other, "Platform");
  // Measured before the solver stopped it: about sqrt(2 g h) for a 2 m drop.
  EXPECT_LT(hit->relativeVelocity.y, -5.5f);
  // With g = 9.81 the exact figure is about -6.26. The band is wide enough for stepped
  // integration, yet shuts out the near-zero speed that would be read after the solver had acted.
  EXPECT_GT(hit->relativeVelocity.y, -7.0f);
  EXPECT_NEAR(hit->normal.x, 0, 1e-4);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4);
  EXPECT_GE(hit->contactCount, 1);

  // The platform's side sees the same contact from its end.
  const Recorder& p = Rec(platform);
  ASSERT_EQ(p.Count("CollisionEnter"), 1);
  EXPECT_EQ(p.First("CollisionEnter")->other, "Ball");
  // Both sides must report the same speed with opposite signs, since each hook sees the pair from
  // its own object.
  EXPECT_NEAR(p.First("CollisionEnter")->relativeVelocity.y, -hit->relativeVelocity.y, 1e-4);
  EXPECT_NEAR(p.First("CollisionEnter")->normal.y, -1, 1e-4);

  // And the ball rests on top, written back to its transform.
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
  EXPECT_EQ(b.Count("TriggerEnter"), 0);
}

// Box2D's fixture order within a contact follows creation order; the report must not.
TEST_F(PhysicsTest, RelativeVelocitySignDoesNotDependOnCreationOrder) {
  // The ball is made before the platform here, the reverse of the test above, while the expected
  // signs stay the same. A report that took its sign straight from Box2D's fixture A and B would
  // pass one of the two tests and fail the other.
  GameObject& ball = Ball("Ball", {0, 3});
  GameObject& platform = Box("Platform", {0, 0}, {4, 1});
  Frames(120);
  ASSERT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  EXPECT_LT(Rec(ball).First("CollisionEnter")->relativeVelocity.y, -5.5f);
  EXPECT_GT(Rec(platform).First("CollisionEnter")->relativeVelocity.y, 5.5f);
  EXPECT_NEAR(Rec(ball).First("CollisionEnter")->normal.y, 1, 1e-4);
}

TEST_F(PhysicsTest, CollisionNamesTheOtherBodysObject) {
  // Copies the names out during the hook, so the test can compare them after the frames have run
  // without holding on to the Collision2D. It sits on the ground, so "other" here means the
  // falling side.
  struct Check : Behaviour {
    std::string objectName, colliderName, ownName;
    bool otherHasBody = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
      // Three different answers are expected from one contact: the object that owns the other
      // body, the object that carries the collider actually hit, and the receiver's own object.
      objectName = c.gameObject().name();
      colliderName = c.collider->gameObject().name();
      ownName = c.otherCollider->gameObject().name();
      otherHasBody = c.rigidbody != nullptr;
    }
  };
  // The falling body's collider sits on a child: the other side names the body's object.
  GameObject& body = world.CreateGameObject("Body");
  body.transform().SetPosition({0, 3, 0});
  body.AddComponent<Rigidbody2D>();
  GameObject& child = world.CreateGameObject("Feet", &body);
  // Only the child has a collider and only the parent has a body, so the names "Body" and "Feet"
  // cannot be confused in the checks below.
  child.AddComponent<BoxCollider2D>();
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  auto& check = ground.AddComponent<Check>();
  auto& onBody = body.AddComponent<Recorder>();
  Frames(90);
  EXPECT_EQ(check.objectName, "Body");
  EXPECT_EQ(check.colliderName, "Feet");
  EXPECT_EQ(check.ownName, "Ground");
  EXPECT_TRUE(check.otherHasBody);
  // The body's object hears its child collider's contacts.
  EXPECT_EQ(onBody.Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, TriggerReportsEntryOnceAndGivesNoResponse) {
  GameObject& zone = Box("Zone", {0, 0}, {4, 1}, /*trigger=*/true);
  GameObject& ball = Ball("Ball", {0, 3});
  // In 1.5 s the ball falls about 11 m if nothing stops it. It leaves the zone once its centre is
  // below -0.5 - 0.5 = -1, so both the entry and the exit lie within this run.
  Frames(90);
  EXPECT_EQ(Rec(ball).Count("TriggerEnter"), 1);
  EXPECT_EQ(Rec(zone).Count("TriggerEnter"), 1);
  EXPECT_EQ(Rec(zone).First("TriggerEnter")->other, "Ball");
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 0);
  EXPECT_EQ(Rec(zone).Count("CollisionEnter"), 0);
  // It fell straight through and out the other side.
  EXPECT_LT(ball.transform().position().y, -1.5f);
  EXPECT_EQ(Rec(ball).Count("TriggerExit"), 1);
  EXPECT_EQ(Rec(zone).Count("TriggerExit"), 1);
}

TEST_F(PhysicsTest, SwitchedOffBodyNeitherMovesNorTakesContacts) {
  GameObject& still = Ball("Still", {0, 0});
  // Switched off before the first frame, so the body has no chance to fall or touch anything
  // beforehand.
  Body(still).SetSimulated(false);
  GameObject& dropped = Ball("Dropped", {0, 3});
  Frames(90);
  EXPECT_FLOAT_EQ(still.transform().position().y, 0.0f);
  EXPECT_TRUE(Rec(still).entries.empty());
  // The dropped ball passes straight through the other's position, so an empty list on both sides
  // shows that a switched-off body is ignored from either end.
  EXPECT_TRUE(Rec(dropped).entries.empty());
  EXPECT_LT(dropped.transform().position().y, -3.0f);  // fell through it

  // Switched back on, it falls and lands like any body.
  Box("Ground", {0, -10}, {4, 1});
  Body(still).SetSimulated(true);
  Frames(120);
  // The recorder was still empty before the switch, so this one entry must come from the fall that
  // follows it.
  EXPECT_EQ(Rec(still).Count("CollisionEnter"), 1);
  EXPECT_LT(still.transform().position().y, -8.0f);
}

TEST_F(PhysicsTest, SwitchingOffDuringContactHookIsSafeAndEndsContacts) {
  // Changes the simulation from inside the hook that reports it, which is the hard case: contacts
  // are still being handed out while the body they belong to is switched off.
  struct Killer : Behaviour {
    void OnCollisionEnter2D(const Collision2D& c) override {
      // The ground is a bare collider without a Rigidbody2D, so the other side's body can be null
      // here and must be tested before use.
      if (c.rigidbody) c.rigidbody->SetSimulated(false);
      GetComponent<Rigidbody2D>()->SetSimulated(false);
    }
  };
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  ball.AddComponent<Killer>();
  Frames(60);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  // The ground has to hear the hit too, whichever side is told first, although the ball's own hook
  // switches the ball off.
  EXPECT_EQ(Rec(ground).Count("CollisionEnter"), 1);
  // The height is remembered after the switch-off and compared half a second later. A body that
  // was still simulated would have moved or reported a further contact by then.
  float y = ball.transform().position().y;
  Frames(30);
  EXPECT_FLOAT_EQ(ball.transform().position().y, y);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, EveryReceiverHearsTheContactEvenIfAnEarlierHookDeactivatesIt) {
  // A remover-like hook that hides whatever touches it.
  struct Hider : Behaviour {
    // The object that is hidden is the ball, which is itself a receiver of this same contact. If
    // the ground's hook runs first, the ball is already inactive when its turn comes.
    void OnCollisionEnter2D(const Collision2D& c) override { c.gameObject().SetActive(false); }
  };
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  ground.AddComponent<Hider>();
  GameObject& ball = Ball("Ball", {0, 2});
  Frames(60);
  EXPECT_FALSE(ball.activeSelf());
  // The recorder can still be read on the inactive ball. Its count must be 1, so the list of
  // receivers cannot be cut down by what an earlier hook did.
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, DestroyingTouchingObjectsIsSafe) {
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  Frames(60);
  // The contact must exist before the ball is destroyed, otherwise the missing exit below would
  // prove nothing.
  ASSERT_EQ(Rec(ground).Count("CollisionEnter"), 1);
  world.Destroy(ball);
  Frames(2);
  EXPECT_EQ(Rec(ground).Count("CollisionExit"), 0);  // the exit's other side is gone: not reported
  // The remaining body is the ground's, so a collider without a Rigidbody2D still counts as one
  // body, and the destroyed ball's has been released.
  EXPECT_EQ(physics.bodyCount(), 1);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContacts) {
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  Frames(60);
  // Unlike destruction, this leaves both objects in place, so the exit still has another side to
  // name and has to be reported. The ball then loses its support and drops.
  ground.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Frames(60);
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 1);
  EXPECT_LT(ball.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, ChangingIsTriggerRebuildsAtTheNextStep) {
  GameObject& ground = Box("Ground", {0, 0}, {4, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  Frames(60);
  ASSERT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  // A plain field is written, with no call that tells the physics about it, so the change has to
  // be noticed when the next step starts. The solid contact then ends and a trigger overlap with
  // the same ground begins, which is why one exit and one trigger entry are expected.
  ball.GetComponent<CircleCollider2D>()->isTrigger = true;
  Frames(60);
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 1);
  EXPECT_EQ(Rec(ball).Count("TriggerEnter"), 1);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  (void)ground;
}

// ---- Layers ---------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerSwitchStopsLayer12PairsWhileEachStillHitsLayer0) {
  physics.IgnoreLayerCollision(12, 12);
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(12, 12));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(12, 0));
  // Bit n of a layer's mask says whether it collides with layer n. Ignoring the pair 12 and 12
  // clears bit 12 in the mask of layer 12 and leaves bit 0 set, so the ground is still hit.
  EXPECT_EQ(physics.GetLayerCollisionMask(12) & (1 << 12), 0);

  GameObject& ground = Box("Ground", {0, 0}, {6, 1});
  GameObject& low = Ball("Low", {0, 1.5f});
  GameObject& high = Ball("High", {0, 3});
  low.SetLayer(12);
  high.SetLayer(12);
  Frames(180);
  // Both rest on the ground, one inside the other.
  EXPECT_NEAR(low.transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(high.transform().position().y, 1.0f, 0.02f);
  // One entry, with the ground, also rules out a brief touch between the two balls on the way
  // down.
  EXPECT_EQ(Rec(high).Count("CollisionEnter"), 1);
  EXPECT_EQ(Rec(high).First("CollisionEnter")->other, "Ground");
  EXPECT_EQ(Rec(low).Count("CollisionEnter"), 1);
  (void)ground;
}

// The control for the test above: the same scene with the matrix left alone. The lower ball rests
// at 1 and the upper one a full diameter higher, near 2, so 1.9 separates stacking from
// overlapping.
TEST_F(PhysicsTest, WithoutTheSwitchLayer12BodiesStack) {
  Box("Ground", {0, 0}, {6, 1});
  GameObject& low = Ball("Low", {0, 1.5f});
  GameObject& high = Ball("High", {0, 3});
  low.SetLayer(12);
  high.SetLayer(12);
  Frames(180);
  EXPECT_GT(high.transform().position().y, 1.9f);
}

TEST_F(PhysicsTest, SwitchingTheMatrixOrALayerWhileTouchingEndsTheContact) {
  GameObject& ground = Box("Ground", {0, 0}, {6, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  ball.SetLayer(3);
  Frames(60);
  ASSERT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  // The ball is already resting when the pair is ignored, so a filter consulted only when contacts
  // begin would leave it standing there.
  physics.IgnoreLayerCollision(3, 0);
  Frames(60);
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 1);
  EXPECT_LT(ball.transform().position().y, -1.0f);

  // A layer change is seen too: layer 4 meets layer 0 again.
  Box("Floor", {0, -10}, {6, 1});
  // By now the ball is well below the first ground, so becoming solid to layer 0 again can only
  // make it meet the new floor. That floor's top is at -9.5, which puts the resting centre at -9.
  ball.SetLayer(4);
  Frames(120);
  // Counted over the whole test: the first landing on the ground plus this one on the floor.
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 2);
  EXPECT_NEAR(ball.transform().position().y, -9.0f, 0.05f);
  (void)ground;
}

TEST_F(PhysicsTest, OutOfRangeLayersAreRefused) {
  ScopedLogCapture log;
  // Layers run from 0 to 31. A pair with either number outside that range logs one line and
  // changes nothing, which the untouched mask shows: -1 is all 32 bits set. Asking about such a
  // pair answers false.
  physics.IgnoreLayerCollision(-1, 3);
  physics.IgnoreLayerCollision(3, 32);
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 32));
  EXPECT_EQ(physics.GetLayerCollisionMask(3), -1);
}

// ---- One-way platforms ------------------------------------------------------------------

class OneWayTest : public PhysicsTest {
 protected:
  // The height of 0.5 puts the top 0.25 above the given position, so a ball of radius 0.4 rests
  // 0.65 above it.
  GameObject& Platform(Vector2 at) {
    GameObject& p = Box("Platform", at, {3, 0.5f});
    p.GetComponent<BoxCollider2D>()->oneWayPlatform = true;
    return p;
  }
};

TEST_F(OneWayTest, BodyRisingIntoPlatformPassesThroughAndLandsOnTheWayDown) {
  GameObject& platform = Platform({0, 2});
  GameObject& ball = Ball("Ball", {0, 0}, 0.4f);
  Body(ball).SetVelocity({0, 10});
  float top = 0;
  float speedAbove = 0;
  // Samples the ball at each fixed step. A speed of 0 stands for "not recorded yet", so only the
  // first reading above 2.8 is kept, where the ball's bottom at 2.4 has cleared the platform's top
  // at 2.25. Both pointers lead to locals of the test and must be set before the first frame.
  struct Watch : Behaviour {
    float* top;
    float* speed;
    void FixedUpdate() override {
      float y = transform().position().y;
      if (y > 2.8f && *speed == 0) *speed = GetComponent<Rigidbody2D>()->velocity().y;
      *top = std::max(*top, y);
    }
  };
  auto& watch = ball.AddComponent<Watch>();
  watch.top = &top;
  watch.speed = &speedAbove;
  Frames(180);
  // No bump: it rose as if the platform were not there (v^2 = 100 - 2 g y).
  EXPECT_NEAR(speedAbove, std::sqrt(100 - 2 * 9.81f * 2.8f), 0.3f);
  EXPECT_NEAR(top, 100 / (2 * 9.81f), 0.2f);
  // Landed on top, reported once, coming down.
  EXPECT_NEAR(ball.transform().position().y, 2.25f + 0.4f, 0.03f);
  ASSERT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  // Negative means the ball was moving down onto the platform. A hit reported on the way up would
  // have the other sign.
  EXPECT_LT(Rec(ball).First("CollisionEnter")->relativeVelocity.y, -1.0f);
  EXPECT_EQ(Rec(platform).Count("CollisionEnter"), 1);
}

TEST_F(OneWayTest, BodyMovingSidewaysAgainstTheEdgeDoesNotStick) {
  Platform({0, 0});
  // At the platform's height, coming from the left, no gravity.
  GameObject& ball = Ball("Ball", {-3, 0}, 0.4f);
  // Without gravity only the platform could alter the height or the speed, so both must come out
  // as they went in. At 5 units a second for 1.5 s the ball ends near x = 4.5, well past the right
  // edge at 1.5.
  Body(ball).gravityScale = 0;
  Body(ball).SetVelocity({5, 0});
  Frames(90);
  EXPECT_NEAR(Body(ball).velocity().x, 5.0f, 1e-3);
  EXPECT_NEAR(ball.transform().position().y, 0.0f, 1e-3);
  EXPECT_GT(ball.transform().position().x, 3.0f);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 0);
}

TEST_F(OneWayTest, BodyFallingPastTheEdgeSlidesDownInsteadOfCatching) {
  Platform({0, 0});
  // Overlapping the right edge by a little, its bottom below the top, moving into it.
  GameObject& ball = Ball("Ball", {1.75f, 0.1f}, 0.4f);
  Body(ball).SetVelocity({-2, 0});
  Frames(60);
  EXPECT_LT(ball.transform().position().y, -2.0f);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 0);
}

TEST_F(OneWayTest, BodyRestingOnPlatformStaysThere) {
  Platform({0, 0});
  GameObject& ball = Ball("Ball", {0, 1.5f}, 0.4f);
  Frames(240);
  EXPECT_NEAR(ball.transform().position().y, 0.25f + 0.4f, 0.03f);
  EXPECT_EQ(Rec(ball).Count("CollisionEnter"), 1);
  // A one-way test that wavered between solid and open while the ball rests would show up here as
  // an exit.
  EXPECT_EQ(Rec(ball).Count("CollisionExit"), 0);
}

// ---- The remover ----------------------------------------------------------------------

// Follows a height set by the test, through its transform, as the camera-following remover does.
struct Follow : Behaviour {
  float y = 0;
  void LateUpdate() override { transform().SetPosition({0, y, 0}); }
};

TEST_F(PhysicsTest, RemoverWithDynamicTriggerBodyMeetsStaticAndKinematicColliders) {
  Box("StaticPlatform", {0, 5}, {2, 0.5f});
  GameObject& moving = Ball("KinematicEnemy", {1, 8}, 0.5f, RigidbodyType2D::Kinematic);
  GameObject& remover = world.CreateGameObject("Remover");
  remover.transform().SetPosition({0, -2, 0});
  auto& rb = remover.AddComponent<Rigidbody2D>();
  // Gravity would pull a dynamic body down during the physics steps, between the positions that
  // Follow sets in LateUpdate.
  rb.gravityScale = 0;
  auto& box = remover.AddComponent<BoxCollider2D>();
  box.size = {10, 1};
  box.isTrigger = true;
  auto& follow = remover.AddComponent<Follow>();
  auto& seen = remover.AddComponent<Recorder>();
  follow.y = -2;
  for (int i = 0; i < 120; ++i) {
    // The height is raised before the frame so that the same frame's LateUpdate applies it. Over
    // 120 frames it goes from -2 to 10, which carries the one-unit-high box past the platform at 5
    // and the enemy at 8.
    follow.y += 0.1f;  // climbs past both
    world.Frame(1.0f / 60.0f);
  }
  // One entry from the collider without a body and one from the kinematic enemy.
  EXPECT_EQ(seen.Count("TriggerEnter"), 2);
  EXPECT_EQ(Rec(moving).Count("TriggerEnter"), 1);
  // The dynamic body was moved by its transform only: gravity 0, no drift.
  EXPECT_NEAR(remover.transform().position().x, 0, 1e-5);
}

TEST_F(PhysicsTest, KinematicRemoverWouldNotMeetStaticColliders) {
  // Why the remover is dynamic: Box2D pairs two non-dynamic bodies never.
  GameObject& platform = Box("StaticPlatform", {0, 0}, {2, 0.5f});
  // The two overlap from the very start, so the missing trigger entries come from the body types
  // and not from a lack of contact.
  GameObject& remover = Ball("Remover", {0, 0}, 1.0f, RigidbodyType2D::Kinematic);
  remover.GetComponent<CircleCollider2D>()->isTrigger = true;
  Frames(10);
  EXPECT_EQ(Rec(remover).Count("TriggerEnter"), 0);
  EXPECT_EQ(Rec(platform).Count("TriggerEnter"), 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
