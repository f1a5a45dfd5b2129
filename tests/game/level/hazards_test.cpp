#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/game_content.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/level/bullet_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/level/rotate_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "game/level/temp_script.h"
#include "level_fixture.h"
#include "tests/support/seeded_world.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

GameObject& Box(World& w, const char* name, Vector3 at, float width, GameObject* parent = nullptr) {
  GameObject& o = w.CreateGameObject(name, parent);
  o.transform().SetPosition(at);
  o.AddComponent<SpriteRenderer>().SetSize({width, 1});
  return o;
}

// Each wall is 2 wide and its centre stops 2 units from the target at x 0, so the inner edges of
// the side walls end at -1 and 1. The middle wall starts exactly on the target, has no side of its
// own, and is sent left.
TEST(ClosingWalls, StopOffsetFromTheTargetAndCenteredOnesGoLeft) {
  LevelWorld w;
  w.CameraAt(0);
  GameObject& trap = w.world.CreateGameObject("Trap");
  GameObject& target = w.world.CreateGameObject("Target", &trap);
  target.transform().SetPosition({0, 3, 0});
  GameObject& left = Box(w.world, "L", {-5, 3, 0}, 2, &trap);
  GameObject& right = Box(w.world, "R", {5, 3, 0}, 2, &trap);
  GameObject& middle = Box(w.world, "M", {0, 3, 0}, 2, &trap);
  auto& move = trap.AddComponent<MoveToPointCtrl>();
  move.gameObjects = {left, right, middle};
  move.targetPointGameObj = target;
  move.speed = 3;
  w.Frames(30);
  EXPECT_NEAR(left.transform().position().x, -3.5f, 1e-4) << "3 units per second";
  // With the first 30 frames this makes 2.5 s, enough for 7.5 units of travel where 3 are needed,
  // so the walls are at rest when checked.
  w.Frames(120);
  EXPECT_FLOAT_EQ(left.transform().position().x, -2);
  EXPECT_FLOAT_EQ(right.transform().position().x, 2);
  EXPECT_FLOAT_EQ(middle.transform().position().x, -2);
}

TEST(ClosingWalls, WaitUntilBelowTheViewTop) {
  LevelWorld w;
  w.CameraAt(0);  // top edge at 8
  GameObject& trap = w.world.CreateGameObject("Trap");
  trap.transform().SetPosition({0, 9, 0});
  GameObject& target = w.world.CreateGameObject("Target", &trap);
  GameObject& wall = Box(w.world, "L", {-5, 9, 0}, 2, &trap);
  auto& move = trap.AddComponent<MoveToPointCtrl>();
  move.gameObjects = {wall};
  move.targetPointGameObj = target;
  move.speed = 3;
  // At 3 units per second an active wall would have covered 1.5 units by now, so an unchanged x
  // shows that it waits.
  w.Frames(30);
  EXPECT_FLOAT_EQ(wall.transform().position().x, -5);
  // Raises the top edge to 9.5, half a unit above the trap.
  w.CameraAt(1.5f);
  w.Frames(30);
  EXPECT_GT(wall.transform().position().x, -5);
}

TEST(Patrol, ReachesItsPointsInTurnAndTurnsWithinReach) {
  for (bool constant : {true, false}) {
    LevelWorld w;
    GameObject& root = w.world.CreateGameObject("Patrol");
    GameObject& a = w.world.CreateGameObject("A", &root);
    a.transform().SetLocalPosition({-3, 0, 0});
    GameObject& b = w.world.CreateGameObject("B", &root);
    b.transform().SetLocalPosition({3, 0, 0});
    GameObject& mover = w.world.CreateGameObject("Mover", &root);
    auto& patrol = root.AddComponent<PatrolCtrl>();
    patrol.points = {a, b};
    patrol.movingObj = mover;
    patrol.constantSpeed = constant;
    patrol.speed = constant ? 6 : 3;
    float minX = 0, maxX = 0;
    int turns = 0, last = 0;
    for (int i = 0; i < 600; ++i) {
      w.Frames(1);
      minX = std::fmin(minX, mover.transform().position().x);
      maxX = std::fmax(maxX, mover.transform().position().x);
      // A turn is counted when the patrol picks another point, as the mover turns a little before
      // reaching the exact position.
      if (patrol.currentPoint != last) ++turns, last = patrol.currentPoint;
    }
    EXPECT_GE(turns, 3) << constant;
    EXPECT_LT(minX, -2.6f) << constant;
    EXPECT_GT(maxX, 2.6f) << constant;
    if (!constant) {
      // Easing covers a share of the remaining distance each frame, so the mover comes within
      // reach of -3 and turns without touching it.
      EXPECT_GT(minX, -3) << "an easing approach never quite gets there";
    }
  }
}

TEST(Patrol, RandomStartAndAFixedPointBeyondTheFirstTwo) {
  LevelWorld w;
  GameObject& root = w.world.CreateGameObject("Patrol");
  GameObject& a = w.world.CreateGameObject("A", &root);
  GameObject& b = w.world.CreateGameObject("B", &root);
  GameObject& c = w.world.CreateGameObject("C", &root);
  c.transform().SetLocalPosition({1, 1, 0});
  GameObject& mover = w.world.CreateGameObject("Mover", &root);
  mover.transform().SetPosition({0, 7, 0});
  auto& patrol = root.AddComponent<PatrolCtrl>();
  patrol.points = {a, b, c};
  patrol.movingObj = mover;
  patrol.currentPoint = 2;
  patrol.constantSpeed = true;
  patrol.randomisedCurrentObj = true;
  // Equal bounds force the random start to x 10, and zero speed holds the mover there long enough
  // to be read. Only x is drawn; y keeps its 7.
  patrol.xmin = 10;
  patrol.xMax = 10;
  patrol.speed = 0;
  w.Frames(1);
  EXPECT_FLOAT_EQ(mover.transform().position().x, 10);
  EXPECT_FLOAT_EQ(mover.transform().position().y, 7);
  patrol.speed = 100;
  // Ten frames at speed 100 allow about 16.7 units, and the way from (10, 7) to (1, 1) is about
  // 10.8, so the mover arrives. Arriving must not switch it away from point 2.
  w.Frames(10);
  EXPECT_EQ(patrol.currentPoint, 2);
  EXPECT_FLOAT_EQ(mover.transform().position().x, 1);
}

// The name matters: FlyingBullets and MadeBullets both find bullets by "Bullet".
Template CountedBullet() {
  return Template("Bullet", [](GameObject& r) {
    r.SetTag("Enemy");
    r.AddComponent<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
    r.AddComponent<CircleCollider2D>().radius = 0.1f;
    r.AddComponent<BulletCtrl>();
  });
}

Template Shooter(float interval) {
  return Template("Shooter", [interval](GameObject& r) {
    auto& shoot = r.AddComponent<ShootCtrl>();
    shoot.bulletTemplate = CountedBullet();
    shoot.spawnBulletEachTimeSeconds = interval;
  });
}

// Counts only bullets active in the scene; landed ones waiting for reuse are left out.
int FlyingBullets(World& w) {
  int n = 0;
  for (const auto& o : w.objects())
    if (!o->isDestroyed() && o->activeInHierarchy() && o->name() == "Bullet") ++n;
  return n;
}

// Counts landed bullets as well, so a rise in this number means that new objects were created.
int MadeBullets(World& w) {
  int n = 0;
  for (const auto& o : w.objects()) n += !o->isDestroyed() && o->name() == "Bullet";
  return n;
}

TEST(Shooter, FiresOncePerIntervalOnlyInTheMiddleHalfOfTheView) {
  LevelWorld w;  // half height 8: the middle half spans camera y ± 4
  GameObject& shooter = w.world.Instantiate(Shooter(1), {0, 3.9f, 0}, IdentityRotation());
  auto& shoot = *shooter.GetComponent<ShootCtrl>();
  const int made = MadeBullets(w.world);
  EXPECT_EQ(made, shoot.BulletsInFlightAtMost());
  w.CameraAt(0);
  // 175 frames are about 2.92 s. Three shots one second apart fit only if the first comes before a
  // full interval has passed.
  w.Frames(3 * 60 - 5);
  EXPECT_EQ(FlyingBullets(w.world), 3);
  EXPECT_TRUE(Physics2D::Of(w.world).GetIgnoreLayerCollision(12, 12));
  w.CameraAt(-0.2f);  // the shooter is now in the top quarter
  // The shooter is 4.1 above the camera, just outside the limit of 4. The oldest bullet has flown
  // for under 6 of its 8 seconds, so the count must neither rise nor fall.
  w.Frames(3 * 60);
  EXPECT_EQ(FlyingBullets(w.world), 3);
  // Back in the middle for longer than a flight: the landed bullets are fired again.
  w.CameraAt(0);
  w.Frames(20 * 60);
  // One shot per second with 8 seconds of flight settles at eight bullets in the air.
  EXPECT_EQ(FlyingBullets(w.world), 8);
  EXPECT_EQ(MadeBullets(w.world), made);
}

TEST(Shooter, MakesMoreBulletsOnlyWhenAllAreFlying) {
  LevelWorld w;
  GameObject& shooter = w.world.Instantiate(Shooter(1), {0, 0, 0}, IdentityRotation());
  auto& shoot = *shooter.GetComponent<ShootCtrl>();
  const int made = MadeBullets(w.world);
  // Changed only after instantiation, so the supply was made for one shot per second and has to
  // run out.
  shoot.spawnBulletEachTimeSeconds = 0.25f;  // faster than the bullets were made for
  w.CameraAt(0);
  w.Frames(12 * 60);
  // 8 s of flight at one shot per quarter second: about 32 out at once, and no more made.
  EXPECT_GT(MadeBullets(w.world), made);
  EXPECT_LE(MadeBullets(w.world), 34);
  EXPECT_GE(FlyingBullets(w.world), 31);
}

TEST(Bullet, FliesDownAndLandsEightSecondsLater) {
  LevelWorld w;
  GameObject& bullet = w.world.Instantiate(CountedBullet(), {0, 0, 0}, RotationZ(90));
  Ref<GameObject> ref = bullet;
  w.Frames(60);
  // Its down is the world's +x after a quarter turn; 10 units per second.
  EXPECT_NEAR(bullet.transform().position().x, 10, 0.05f);
  // Brings the flight to 478 frames, about 7.97 s, just short of landing; the next four take it
  // past 8 s.
  w.Frames(7 * 60 - 2);
  EXPECT_TRUE(bullet.activeSelf());
  w.Frames(4);
  ASSERT_TRUE(ref);  // kept for the next shot
  EXPECT_FALSE(bullet.activeSelf());
  // Fired again, it flies a whole lifetime anew.
  bullet.SetActive(true);
  // These 7 seconds would outlast any time left from the first flight, so a bullet still active
  // proves that its lifetime restarted.
  w.Frames(7 * 60);
  EXPECT_TRUE(bullet.activeSelf());
}

TEST(Bullet, LandsOnTouchingTheCharacter) {
  LevelWorld w;
  GameObject& player = w.world.CreateGameObject("Player");
  player.SetTag("Player");
  player.transform().SetPosition({0, -1, 0});
  player.AddComponent<Rigidbody2D>().gravityScale = 0;
  player.AddComponent<CircleCollider2D>().radius = 0.4f;
  Ref<GameObject> bullet = w.world.Instantiate(CountedBullet(), {0, 1, 0}, IdentityRotation());
  // The gap closes after 1.5 units, 2 between the centres less radii of 0.4 and 0.1, or about 0.15
  // s. Half a second is ample for that and far below the 8-second lifetime, so only the touch can
  // have ended the flight.
  w.Frames(30);
  ASSERT_TRUE(bullet);
  EXPECT_FALSE(bullet->activeSelf());
}

TEST(RotateAndActivate, RandomWholeDegreesBelow120AndEverythingActive) {
  LevelWorld w;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    GameObject& o = w.world.CreateGameObject("Turned");
    // Starting at 200 keeps the largest result at 319, below a full turn, so the subtraction below
    // needs no wrapping.
    o.transform().SetRotation(RotationZ(200));
    o.AddComponent<RotateCtrl>();
    w.Frames(1);
    float added = o.transform().eulerZ() - 200;
    int whole = static_cast<int>(std::lround(added));
    EXPECT_NEAR(added, whole, 1e-3);
    seen.insert(whole);
  }
  // 400 draws from 120 values make both ends likely to appear, and the world's fixed seed keeps
  // the outcome the same on every run.
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 119);

  GameObject& root = w.world.CreateGameObject("Root");
  GameObject& child = w.world.CreateGameObject("Child", &root);
  GameObject& grandchild = w.world.CreateGameObject("Grandchild", &child);
  grandchild.SetActive(false);
  child.SetActive(false);
  root.AddComponent<tempScript>();
  w.Frames(1);
  // Each object's own flag is checked, so activating just the direct child would not be enough.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_TRUE(grandchild.activeSelf());
}

// ---- The real game scene ------------------------------------------------------------

TEST(LevelScene, TilesStayStackedAboveTheViewAsTheCharacterClimbs) {
  World world(test_support::SeededSettings(3, ::testing::TempDir()));
  RegisterGameScenes(world);
  world.LoadSceneNow("LevelVertical");
  world.RunFrames(5, kFrame);
  EnvSpwanerCtrl* env = EnvSpwanerCtrl::instance;
  ASSERT_NE(env, nullptr);
  ASSERT_EQ(env->Levels.size(), 12u);
  GameObject* player = world.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  Camera* camera = Camera::main(world);
  ASSERT_NE(camera, nullptr);
  // Taken after the first frames, when the pools have been filled; the last check compares against
  // this number.
  const std::size_t objectsAtStart = world.objects().size();
  float highest = env->nextSpawnPosition.y;
  for (int step = 0; step < 40; ++step) {
    // Carry the character and the camera up as a climb would, 5 units at a time.
    float y = 10.0f + 5.0f * static_cast<float>(step);
    player->transform().SetPosition({0, y, 0});
    camera->transform().SetPosition({0, y, camera->transform().position().z});
    // Ten frames per step give the spawner time to catch up with the 5 units climbed, as it may
    // need several frames to stack several tiles.
    world.RunFrames(10, kFrame);
    // Read after the frames have run, so the comparison uses wherever the camera really ended up.
    float viewTop = camera->transform().position().y + env->cameraHeight;
    ASSERT_GE(env->nextSpawnPosition.y, viewTop) << "step " << step;
    highest = env->nextSpawnPosition.y;
  }
  EXPECT_GT(highest, 200);
  // Tiles in use are active children of the spawner, so this counts the stack around the view and
  // leaves out idle pooled ones.
  int activeTiles = 0;
  for (const auto& o : world.objects())
    if (o->activeInHierarchy() && o->transform().parent() == &env->transform()) ++activeTiles;
  EXPECT_GT(activeTiles, 3);
  // Nothing comes or goes during play: the pools (the shooters' bullets too) made everything up front.
  EXPECT_EQ(world.objects().size(), objectsAtStart);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
