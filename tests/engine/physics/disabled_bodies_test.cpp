// Box2D as built here keeps disabled bodies out of the world's body list, so
// that a pool's parked bodies cost a step nothing. The enabled ones must keep
// the order they would have had among them (the order decides the order in
// which contacts are met, and so the play), and nothing a body carries may be
// lost or kept by its time apart.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <vector>

namespace {
namespace FILE_LOCAL {

b2Body* Ball(b2World& world, float x, float y, bool enabled = true) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(x, y);
  def.enabled = enabled;
  b2Body* body = world.CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = 0.5f;
  body->CreateFixture(&shape, 1.0f);
  return body;
}

std::vector<b2Body*> Listed(b2World& world) {
  std::vector<b2Body*> out;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) out.push_back(b);
  return out;
}

// The enabled bodies, newest first: the order of a list that never left any out.
std::vector<b2Body*> Expected(const std::vector<b2Body*>& made) {
  std::vector<b2Body*> out;
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if ((*it)->IsEnabled()) out.push_back(*it);
  return out;
}

TEST(DisabledBodies, EnabledBodiesKeepTheirCreationOrderWhateverOrderTheyComeBackIn) {
  struct Case {
    const char* name;
    std::vector<int> disable, enable;
  };
  const Case cases[] = {
      {"the newest back", {4}, {4}},
      {"the oldest back", {0}, {0}},
      {"all out, back oldest first", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
      {"all out, back newest first", {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
      {"every other one back, middle first", {1, 3, 2}, {2, 3, 1}},
      {"some stay out", {0, 2, 4}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2World world(b2Vec2(0, -10));
    std::vector<b2Body*> made;
    for (int i = 0; i < 5; ++i) made.push_back(Ball(world, 2.0f * static_cast<float>(i), 0));
    for (int i : c.disable) made[i]->SetEnabled(false);
    EXPECT_EQ(Listed(world), Expected(made));
    world.Step(1.0f / 60.0f, 8, 3);
    for (int i : c.enable) made[i]->SetEnabled(true);
    EXPECT_EQ(Listed(world), Expected(made));
    EXPECT_EQ(world.GetBodyCount(), 5);
    // A body made disabled joins in its own place too.
    made.push_back(Ball(world, 20, 0, false));
    made.back()->SetEnabled(true);
    EXPECT_EQ(Listed(world), Expected(made));
  }
}

TEST(DisabledBodies, DestroyingBodiesInEitherListLeavesBothWhole) {
  b2World world(b2Vec2(0, -10));
  std::vector<b2Body*> made;
  for (int i = 0; i < 6; ++i) made.push_back(Ball(world, 2.0f * static_cast<float>(i), 0));
  made[1]->SetEnabled(false);
  made[2]->SetEnabled(false);
  made[3]->SetEnabled(false);
  world.DestroyBody(made[2]);  // in the middle of the disabled ones
  world.DestroyBody(made[5]);  // the head of the enabled ones
  made.erase(made.begin() + 5);
  made.erase(made.begin() + 2);
  EXPECT_EQ(Listed(world), Expected(made));
  EXPECT_EQ(world.GetBodyCount(), 4);
  made[1]->SetEnabled(true);
  made[2]->SetEnabled(true);
  EXPECT_EQ(Listed(world), Expected(made));
  // The world's end frees the shapes of bodies still disabled (a chain's
  // points are on the heap: the sanitizer build would see them leak).
  b2Body* parked = Ball(world, 30, 0);
  b2Vec2 points[3] = {{0, 0}, {1, 0}, {2, 1}};
  b2ChainShape chain;
  chain.CreateChain(points, 3, points[0], points[2]);
  parked->CreateFixture(&chain, 0.0f);
  parked->SetEnabled(false);
}

TEST(DisabledBodies, APileThatOutgrowsTheEnabledCountSolvesAsOneIsland) {
  // Every enabled body in one island: the island is sized by the enabled
  // bodies, so a miscount shows as an overrun here.
  b2World world(b2Vec2(0, -10));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox(50, 0.5f);
  ground->CreateFixture(&floor, 0);
  std::vector<b2Body*> made;
  for (int i = 0; i < 40; ++i) made.push_back(Ball(world, 0.01f * static_cast<float>(i % 3), 1 + 0.99f * i));
  for (int i = 0; i < 40; i += 2) made[i]->SetEnabled(false);
  for (int i = 0; i < 40; i += 4) world.DestroyBody(made[i]);
  for (int step = 0; step < 120; ++step) {
    if (step == 30)
      for (int i = 2; i < 40; i += 4) made[i]->SetEnabled(true);
    world.Step(1.0f / 60.0f, 8, 3);
  }
  int resting = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) resting += b->GetPosition().y > 0.4f;
  EXPECT_EQ(resting, 30);
}

TEST(DisabledBodies, AForceOnADisabledBodyLastsUntilTheNextStepAsBefore) {
  // Steps clear every body's forces, disabled or not: a body back after a
  // step has none left; one back before any step keeps its own.
  for (bool stepWhileDisabled : {true, false}) {
    SCOPED_TRACE(stepWhileDisabled ? "a step while disabled" : "no step while disabled");
    b2World world(b2Vec2(0, 0));
    b2Body* body = Ball(world, 0, 0);
    body->ApplyForceToCenter(b2Vec2(600, 0), true);
    body->SetEnabled(false);
    if (stepWhileDisabled) world.Step(1.0f / 60.0f, 8, 3);
    body->SetEnabled(true);
    world.Step(1.0f / 60.0f, 8, 3);
    if (stepWhileDisabled)
      EXPECT_EQ(body->GetLinearVelocity().x, 0);
    else
      EXPECT_GT(body->GetLinearVelocity().x, 0);
  }
}

}  // namespace FILE_LOCAL
}  // namespace
