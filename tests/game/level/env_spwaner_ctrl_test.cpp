#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/level/spawn_obj_ctrl.h"
#include "game/player/wings_platform_ctrl.h"
#include "level_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

using Env = EnvSpwanerCtrl;

/// A tile whose one spawn point places a "Wings" power-up at its centre.
Template WingsTile(const std::string& name) {
  return Template(name, [](GameObject& root) {
    GameObject& point = root.world().CreateGameObject("Point", &root);
    point.AddComponent<SpawnObjCtrl>().platformType = "Wings";
  });
}

Template WingsPickup() {
  return Template("Wings", [](GameObject& root) {
    root.SetTag("Wings");
    root.AddComponent<WingsPlatformCtrl>();
  });
}

Env::LevelsType Kind(std::string name, std::vector<Env::SubLevel> tiles, int points, float minutes,
                     std::vector<Env::LevelNames> next, bool powerUp = false) {
  Env::LevelsType k;
  k.name = std::move(name);
  k.tiles = std::move(tiles);
  k.minScorePointsCollected = points;
  k.isPowerUpNeeded = powerUp;
  k.nextLevel = std::move(next);
  // Equal bounds leave the duration draw a single outcome, so tests can predict the deadline
  // exactly.
  k.minDurationInMin = k.maxDurationInMin = minutes;
  k.powerUpTile = {"PowerTile", 2};
  return k;
}

/// The kinds in the order of the shipped levels file.
const std::vector<std::string> kShippedOrder = {
    "BasicLevel",     "BasicLevelWithEnemy", "BasicLevelWithEnemyL2", "TrapLevel",
    "BreakableLevel", "BreakableLevelL2",    "Breakable_Basic_Enemy_Mixed_Level", "LazerLevel",
    "PatrolLevel",    "EnemyShootLevel",     "RotatingFlyLevel",      "LargeGearLevel",
};

/// Twelve kinds of 10 minutes; kind i stacks tile "K<i>" (height 2) and is followed by the next index.
struct ProgressionWorld : LevelWorld {
  ScoreManagerCtrl* manager = nullptr;
  Env* env = nullptr;
  ObjectPoolerCtrl* pool = nullptr;

  explicit ProgressionWorld(int startIndex = 0, bool firstNeedsPowerUp = false) {
    manager = &world.CreateGameObject("Manager").AddComponent<ScoreManagerCtrl>();
    // Must be set before the first frame, because the spawner takes its starting kind from this
    // index when it starts.
    manager->currentLevelIndex = startIndex;
    std::vector<ObjectPoolerCtrl::LevelPool> tiles = {{"T4", {WingsTile("T4")}, true, 1},
                                                      {"T6", {WingsTile("T6")}, true, 1},
                                                      {"PowerTile", {WingsTile("PowerTile")}, true, 1}};
    for (int i = 0; i < 12; ++i) tiles.push_back({"K" + std::to_string(i), {WingsTile("K" + std::to_string(i))}, true, 1});
    // The test of the essential wings reads queue positions 38 and 39, which are the last two of
    // these 40; changing the count means changing those positions.
    pool = &Pool({{"Wings", {WingsPickup()}, true, 40}}, tiles);
    world.CreateGameObject("Spawned").SetTag("SpawnerParent");
    env = &world.CreateGameObject("Environment Swapner").AddComponent<Env>();
    const auto& order = kShippedOrder;
    for (int i = 0; i < 12; ++i) {
      Env::LevelNames next;
      // The remainder closes the ring: kind 11, LargeGearLevel, is followed by kind 0, BasicLevel.
      EXPECT_TRUE(Env::TryParse(order[static_cast<std::size_t>((i + 1) % 12)], next));
      env->Levels.push_back(Kind(order[static_cast<std::size_t>(i)], {{"K" + std::to_string(i), 2}}, 0, 10, {next}));
    }
    env->Levels[0].isPowerUpNeeded = firstNeedsPowerUp;
    // Matches the half height of the fixture's lens, so the view's top edge is the camera's y plus
    // 8.
    env->cameraHeight = 8;
    CameraAt(-100);  // nothing due until the test raises the camera
  }
};

TEST(LevelProgression, DeadlineIsTheDrawnDurationAfterTheChange) {
  ProgressionWorld w;
  w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 0.5f;
  w.Frames(30);
  float before = w.world.time().time();
  w.env->Levels[0].tiles = {{"K0", 2}};
  // Re-enter kind 0 through the change a continue makes.
  w.manager->currentLevelIndex = 0;
  GameObject& again = w.world.CreateGameObject("Second");
  // A fresh component is needed because the deadline under test is drawn when a spawner starts.
  auto& second = again.AddComponent<Env>();
  second.Levels = w.env->Levels;
  w.Frames(1);
  // The new spawner starts inside the next frame, when the clock has already moved on by kFrame;
  // half a minute adds the 30.
  EXPECT_NEAR(second.currentLevelTime, before + kFrame + 30, 1e-3);
}

TEST(LevelProgression, StacksTilesCentredAndStopsAtTheViewTop) {
  ProgressionWorld w;
  w.env->Levels[0].tiles = {{"T4", 4}};
  w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 10;
  w.Frames(1);
  // Top edge of the view at 4 exactly: the 4-unit tile from 0 reaches it, nothing more.
  w.CameraAt(-4);
  // One tile is enough here, so the spare frames would expose a spawner that stacks past the top
  // edge.
  w.Frames(5);
  GameObject* t4 = w.pool->LevelList("T4")->front().Get();
  EXPECT_FLOAT_EQ(t4->transform().position().y, 2);
  EXPECT_FLOAT_EQ(w.env->nextSpawnPosition.y, 4);
  w.env->Levels[0].tiles = {{"T6", 6}};
  w.CameraAt(1);  // top at 9: one more tile
  w.Frames(5);
  GameObject* t6 = w.pool->LevelList("T6")->front().Get();
  // The 6-unit tile spans 4 to 10, which puts its centre at 7 and the next free edge at 10, just
  // past the view's top at 9.
  EXPECT_FLOAT_EQ(t6->transform().position().y, 7);
  EXPECT_FLOAT_EQ(w.env->nextSpawnPosition.y, 10);
  EXPECT_EQ(t6->transform().parent(), &w.env->transform());
}

// One row of the table: whether the deadline has passed, the points scored, and whether the next
// due tile should change the kind. The threshold is 5, so 4 is one short and 5 is just enough.
struct ChangeCase {
  const char* what;
  bool timePassed;
  int pointsScored;
  bool changes;
};

TEST(LevelProgression, KindChangesOnlyAfterBothTimeAndPoints) {
  const ChangeCase cases[] = {
      {"neither", false, 0, false},
      {"points early", false, 5, false},
      {"time passed, points short", true, 4, false},
      {"both", true, 5, true},
  };
  for (const ChangeCase& c : cases) {
    ProgressionWorld w;
    w.env->Levels[0].minScorePointsCollected = 5;
    w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 0.1f;  // 6 s
    w.Frames(1);
    w.manager->currentScore = c.pointsScored;
    // The camera is still parked low, so the deadline passes without a tile being due and the kind
    // can't change yet.
    if (c.timePassed) w.Frames(6 * 60 + 2);
    float stackBefore = w.env->nextSpawnPosition.y;
    w.CameraAt(0);
    // The view now has room for four tiles of 2 units, but one frame adds only one, hence the step
    // of 2 expected below.
    w.Frames(1);
    EXPECT_EQ(w.env->currentLevelIndex, c.changes ? 1 : 0) << c.what;
    // The frame that changes the kind stacks nothing; the next due frame stacks the new kind.
    EXPECT_FLOAT_EQ(w.env->nextSpawnPosition.y, c.changes ? stackBefore : stackBefore + 2) << c.what;
    if (c.changes) {
      EXPECT_FLOAT_EQ(w.env->scoreAtStartOfLevel, 5);
      w.Frames(1);
      EXPECT_TRUE(w.pool->LevelList("K1")->front()->activeSelf());
    }
  }
}

TEST(LevelProgression, PausedTimeDoesNotBringTheDeadlineNearer) {
  ProgressionWorld w;
  w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 0.1f;
  w.Frames(1);
  w.world.time().SetTimeScale(0);
  // Ten seconds' worth of frames, longer than the 6-second duration, which must not count while
  // the time scale is 0.
  w.Frames(10 * 60);
  w.CameraAt(0);
  w.Frames(3);
  EXPECT_EQ(w.env->currentLevelIndex, 0);
  w.world.time().SetTimeScale(1);
  // 350 running frames, about 5.83 s. The checked frame after them is still short of 6 s, and ten
  // more make 361 frames, just past it.
  w.Frames(6 * 60 - 10);
  w.CameraAt(100);  // a tile is due again
  w.Frames(1);
  EXPECT_EQ(w.env->currentLevelIndex, 0);
  w.Frames(10);
  EXPECT_EQ(w.env->currentLevelIndex, 1);
}

TEST(LevelProgression, FollowerWithoutAKindIsDrawnAgainNextFrame) {
  ProgressionWorld w;
  // WingsLevel is a valid name but not among the twelve kinds, so the draw finds no index to move
  // to.
  w.env->Levels[0].nextLevel = {Env::LevelNames::WingsLevel};
  w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 0;
  w.Frames(1);
  w.CameraAt(0);
  w.Frames(5);
  EXPECT_EQ(w.env->currentLevelIndex, 0);
  EXPECT_FLOAT_EQ(w.env->nextSpawnPosition.y, 0) << "every due frame tries the change again";
  w.env->Levels[0].nextLevel = {Env::LevelNames::WingsLevel, Env::LevelNames::PatrolLevel};
  // Each due frame draws again, so 20 frames give PatrolLevel ample chances to come up. Once
  // reached, its own 10 minutes keep the index there for the remaining frames.
  w.Frames(20);
  EXPECT_EQ(w.env->currentLevelIndex, w.env->LevelIndexOf(Env::LevelNames::PatrolLevel));
}

TEST(LevelProgression, PowerUpTileFirstWithEssentialWingsThenOrdinaryOnes) {
  ProgressionWorld w(0, true);
  w.env->Levels[0].minDurationInMin = w.env->Levels[0].maxDurationInMin = 1;
  w.Frames(1);
  const float deadline = w.env->currentLevelTime;
  w.CameraAt(-8 + 2.5f);  // room for two tiles of 2
  w.Frames(3);
  GameObject* power = w.pool->LevelList("PowerTile")->front().Get();
  EXPECT_TRUE(power->activeSelf());
  EXPECT_FLOAT_EQ(power->transform().position().y, 1);
  // A spawned pickup goes to the back of the queue. After two spawns the earlier one is therefore
  // at 38 and the later at 39.
  GameObject* first = w.pool->QueueAt("Wings", 38);   // spawned by the power-up tile
  GameObject* second = w.pool->QueueAt("Wings", 39);  // spawned by the next tile
  auto* essential = first->GetComponent<WingsPlatformCtrl>();
  auto* ordinary = second->GetComponent<WingsPlatformCtrl>();
  EXPECT_TRUE(essential->isNessasoryPowerUp);
  EXPECT_FALSE(ordinary->isNessasoryPowerUp);
  // Essential wings fly 4 seconds longer than the time left to the deadline, while ordinary ones
  // get just that time. The tolerance covers the few frames between the two spawns.
  EXPECT_NEAR(essential->flyDurationInSeconds - ordinary->flyDurationInSeconds, 4, 0.05f);
  EXPECT_NEAR(ordinary->flyDurationInSeconds, deadline - w.world.time().time(), 0.05f);
  // Taking the essential wings moves the deadline to the flight's end less the buffer.
  w.env->onEssentialPowerUpWingsActivated(20);
  // A 20-second flight less the 4-second buffer leaves 16 seconds from now.
  EXPECT_NEAR(w.env->currentLevelTime, 16 + w.world.time().time(), 1e-3);
}

TEST(LevelProgression, ContinueStartsInTheKeptKind) {
  ProgressionWorld w(7);
  w.Frames(1);
  EXPECT_EQ(w.env->currentLevelIndex, 7);
  EXPECT_EQ(w.env->Levels[7].name, "LazerLevel");
  w.CameraAt(0);
  w.Frames(1);
  EXPECT_TRUE(w.pool->LevelList("K7")->front()->activeSelf());
}

TEST(LevelProgression, KeptIndexOutsideTheTableStartsTheFirstKind) {
  ProgressionWorld bad(99);
  bad.Frames(1);
  EXPECT_EQ(bad.env->currentLevelIndex, 0);
}

TEST(LevelProgression, NamesAndIndexTable) {
  ProgressionWorld w;
  EXPECT_EQ(w.env->LevelIndexOf(Env::LevelNames::PatrolLevel), -1) << "resolved when the progression starts";
  w.Frames(1);
  EXPECT_EQ(w.env->LevelIndexOf(Env::LevelNames::EnemyShootLevel), 9);
  EXPECT_EQ(w.env->LevelIndexOf(Env::LevelNames::PatrolLevel), 8);
  EXPECT_EQ(w.env->LevelIndexOf(Env::LevelNames::WingsLevel), -1);
  // A value beyond the enumerators must give -1 like an absent kind.
  EXPECT_EQ(w.env->LevelIndexOf(static_cast<Env::LevelNames>(40)), -1);
  Env::LevelNames parsed;
  EXPECT_FALSE(Env::TryParse("basiclevel", parsed));
  EXPECT_STREQ(Env::ToString(Env::LevelNames::LargeGearLevel), "LargeGearLevel");
  // The enumerator's value is 12 while the kind sits at index 11 of the list, so a name must go
  // through LevelIndexOf and can't serve as an index itself.
  EXPECT_EQ(static_cast<int>(Env::LevelNames::LargeGearLevel), 12);
}

TEST(LevelProgression, IndexTableFollowsTheOrderOfTheKinds) {
  auto kind = [](const char* name) { return Kind(name, {{"K0", 2}}, 0, 1, {Env::LevelNames::BasicLevel}); };
  // Another order, a kind left out, an added one, a repeat (the first counts) and a stray name.
  const std::vector<Env::LevelsType> levels = {kind("WingsLevel"), kind("TrapLevel"), kind("BasicLevel"),
                                               kind("TrapLevel"), kind("NoSuchLevel")};
  Env::LevelIndexTable table = Env::IndexLevels(levels);
  EXPECT_EQ(table[static_cast<std::size_t>(Env::LevelNames::WingsLevel)], 0);
  EXPECT_EQ(table[static_cast<std::size_t>(Env::LevelNames::TrapLevel)], 1);
  EXPECT_EQ(table[static_cast<std::size_t>(Env::LevelNames::BasicLevel)], 2);
  EXPECT_EQ(table[static_cast<std::size_t>(Env::LevelNames::LazerLevel)], -1);
}

TEST(LevelProgression, FollowerIsFoundByNameWhateverTheOrder) {
  // The shipped kinds backwards: each is still followed by the kind named after it.
  ProgressionWorld w;
  // Must happen before the first frame, since the index table is built when the spawner starts.
  // Each kind keeps its own follower names as it moves.
  std::reverse(w.env->Levels.begin(), w.env->Levels.end());
  for (auto& level : w.env->Levels) level.minDurationInMin = level.maxDurationInMin = 0;
  w.Frames(1);
  EXPECT_EQ(w.env->Levels[static_cast<std::size_t>(w.env->currentLevelIndex)].name, "LargeGearLevel");
  w.CameraAt(0);
  // Exactly one frame, because with zero durations a second due frame would move on from
  // BasicLevel too.
  w.Frames(1);
  // LargeGearLevel (the last shipped kind) is followed by BasicLevel, now the last of the list.
  EXPECT_EQ(w.env->currentLevelIndex, 11);
  EXPECT_EQ(w.env->Levels[11].name, "BasicLevel");
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
