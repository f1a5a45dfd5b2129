#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "level_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

// One pool setting and the names its queue must hold. With containsDuplicate set, size counts
// copies of the first template; without it size plays no part, so two templates with size 10 still
// give two objects.
struct FillCase {
  bool containsDuplicate;
  int size;
  std::vector<std::string> expectedNames;
};

TEST(ObjectPool, FillHoldsCopiesOfFirstTemplateOrOneOfEach) {
  const FillCase cases[] = {
      {true, 3, {"A", "A", "A"}},
      {false, 10, {"A", "B"}},
      {true, 0, {}},
  };
  for (const FillCase& c : cases) {
    LevelWorld w;
    auto& pool = w.Pool({{"Key", {BoxTemplate("A", {1, 1}), BoxTemplate("B", {1, 1})}, c.containsDuplicate, c.size}});
    w.Frames(1);
    // Asserted rather than expected, because the loop below uses the expected count to index the
    // queue.
    ASSERT_EQ(pool.QueueSize("Key"), c.expectedNames.size());
    for (std::size_t i = 0; i < c.expectedNames.size(); ++i) {
      GameObject* o = pool.QueueAt("Key", i);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->name(), c.expectedNames[i]);
      EXPECT_FALSE(o->activeSelf()) << "pooled objects start inactive";
      EXPECT_EQ(o->transform().parent(), &pool.transform());
    }
  }
}

TEST(ObjectPool, QueueHandsOutInTurnAndNeverMakesObjects) {
  LevelWorld w;
  auto& pool = w.Pool({{"Key", {BoxTemplate("A", {1, 1}), BoxTemplate("B", {1, 1}), BoxTemplate("C", {1, 1})}, false, 0}});
  GameObject& parent = w.world.CreateGameObject("Parent");
  w.Frames(1);
  // Counted after the first frame, so the filled pool and the parent are already in the number and
  // the 104 requests below must add nothing to it.
  const std::size_t objectsBefore = w.world.objects().size();
  GameObject* got[4];
  // The loop index is also the x position. Three objects serve four requests, so request 3 comes
  // round to A again and moves it from x = 0 to x = 3.
  for (int i = 0; i < 4; ++i)
    got[i] = pool.SpawnFromPool("Key", {float(i), 10, 0}, IdentityRotation(), false, &parent, false);
  EXPECT_EQ(got[0]->name(), "A");
  EXPECT_EQ(got[1]->name(), "B");
  EXPECT_EQ(got[2]->name(), "C");
  EXPECT_EQ(got[3], got[0]);
  EXPECT_FLOAT_EQ(got[0]->transform().position().x, 3) << "the fourth request moves the first object";
  EXPECT_EQ(got[0]->transform().parent(), &parent.transform());
  for (int i = 0; i < 100; ++i) pool.SpawnFromPool("Key", {0, 0, 0}, IdentityRotation(), false, &parent, false);
  w.Frames(1);
  EXPECT_EQ(w.world.objects().size(), objectsBefore);
  EXPECT_EQ(pool.QueueSize("Key"), 3u);
}

TEST(ObjectPool, QueueReactivatesEverythingLevelPoolOnlyTheRoot) {
  LevelWorld w;
  // Each pool holds a single object with one child, so the second request has to return the object
  // of the first.
  auto& pool = w.Pool({{"Q", {BoxTemplate("Q", {1, 1}, {1})}, true, 1}}, {{"L", {BoxTemplate("L", {1, 1}, {1})}, true, 1}});
  GameObject& parent = w.world.CreateGameObject("Parent");
  w.Frames(1);
  GameObject* q = pool.SpawnFromPool("Q", {0, 0, 0}, IdentityRotation(), false, &parent, false);
  GameObject* l = pool.SpawnLevelFromPool("L", {0, 0, 0}, IdentityRotation(), false, &parent, false);
  // Both the child and the root are switched off, so the next spawn shows which of the two flags
  // it sets: both for the queue pool, only the root's for the level pool.
  for (GameObject* o : {q, l}) {
    o->transform().GetChild(0).gameObject().SetActive(false);
    o->SetActive(false);
  }
  EXPECT_EQ(pool.SpawnFromPool("Q", {0, 0, 0}, IdentityRotation(), false, &parent, false), q);
  EXPECT_TRUE(q->activeSelf());
  EXPECT_TRUE(q->transform().GetChild(0).gameObject().activeSelf());
  EXPECT_EQ(pool.SpawnLevelFromPool("L", {0, 5, 0}, IdentityRotation(), false, &parent, false), l);
  EXPECT_TRUE(l->activeSelf());
  EXPECT_FALSE(l->transform().GetChild(0).gameObject().activeSelf());
  EXPECT_FLOAT_EQ(l->transform().position().y, 5) << "the one object of a level pool ends at the second place";
}

TEST(ObjectPool, LevelPoolDrawsEveryIndexAndNoneBeyond) {
  LevelWorld w;
  auto& pool = w.Pool({}, {{"L", {BoxTemplate("A", {1, 1}), BoxTemplate("B", {1, 1}), BoxTemplate("C", {1, 1})}, false, 0}});
  GameObject& parent = w.world.CreateGameObject("Parent");
  w.Frames(1);
  std::map<std::string, int> seen;
  // With three objects an even draw gives each about 100 of the 300 requests, with a spread of
  // about 8, so the floor of 60 is far from chance results.
  for (int i = 0; i < 300; ++i) {
    GameObject* o = pool.SpawnLevelFromPool("L", {0, 0, 0}, IdentityRotation(), false, &parent, false);
    ASSERT_NE(o, nullptr);
    ++seen[o->name()];
  }
  EXPECT_EQ(seen.size(), 3u);
  for (const auto& [name, count] : seen) EXPECT_GT(count, 60) << name;
  EXPECT_EQ(pool.LevelList("L")->size(), 3u);
}

TEST(ObjectPool, ShiftMeasuresChildrenOrOwnSpriteAndWarnsWithoutChildren) {
  LevelWorld w;
  // The widths tell the two ways of measuring apart: the children of Kids are 1 and 2 wide and
  // give a shift of 1.5, half their sum, while its own sprite of width 4 would give 2.
  auto& pool = w.Pool({{"Kids", {BoxTemplate("Kids", {4, 1}, {1, 2})}, true, 1},
                       {"Alone", {BoxTemplate("Alone", {4, 1})}, true, 1}});
  GameObject& parent = w.world.CreateGameObject("Parent");
  w.Frames(1);
  ScopedLogCapture log;
  GameObject* kids = pool.SpawnFromPool("Kids", {0, 0, 0}, IdentityRotation(), true, &parent, true);
  EXPECT_FLOAT_EQ(kids->transform().position().x, 1.5f);
  GameObject* own = pool.SpawnFromPool("Alone", {0, 0, 0}, IdentityRotation(), true, &parent, false);
  EXPECT_FLOAT_EQ(own->transform().position().x, 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Parent Object has no child objects"), 0);
  // Alone has no children, so asking for their width leaves x at 7 and logs the warning. The
  // object is still handed out, unlike the Bare pool in the next test.
  GameObject* none = pool.SpawnFromPool("Alone", {7, 0, 0}, IdentityRotation(), true, &parent, true);
  EXPECT_FLOAT_EQ(none->transform().position().x, 7);
  EXPECT_EQ(log.Count(LogLevel::Warning, "Parent Object has no child objects"), 1);
  // The background variant shifts upwards instead, by half of the sprite's height of 1.
  GameObject* up = pool.SpawnBackgroundLayersFromPool("Alone", {0, 0, 0}, IdentityRotation(), true, &parent, false);
  EXPECT_FLOAT_EQ(up->transform().position().y, 0.5f);
}

TEST(ObjectPool, FaultsReturnNothingAndChangeNothing) {
  LevelWorld w;
  // The empty entry and the repeated key stand before After and Bare, so a fill that gave up at a
  // fault would leave those two pools missing.
  auto& pool = w.Pool({{"Key", {BoxTemplate("A", {1, 1}), BoxTemplate("B", {1, 1})}, false, 0},
                       {"Empty", {}, true, 5},
                       {"Key", {BoxTemplate("Dup", {1, 1})}, true, 1},
                       {"After", {BoxTemplate("After", {1, 1})}, true, 1},
                       {"Bare", {Template("Bare", [](GameObject& r) { r.world().CreateGameObject("NoSprite", &r); })}, true, 1}});
  GameObject& parent = w.world.CreateGameObject("Parent");
  {
    ScopedLogCapture quiet;
    w.Frames(1);
  }
  EXPECT_EQ(pool.SpawnFromPool("Nope", {0, 0, 0}, IdentityRotation(), false, &parent, false), nullptr);
  // Keys are matched by case, so "key" does not find "Key".
  EXPECT_EQ(pool.SpawnFromPool("key", {0, 0, 0}, IdentityRotation(), false, &parent, false), nullptr);
  EXPECT_EQ(pool.SpawnFromPool("Empty", {0, 0, 0}, IdentityRotation(), false, &parent, false), nullptr);
  // Queue pools and level pools are looked up separately: a key of the first list is unknown to
  // SpawnLevelFromPool.
  EXPECT_EQ(pool.SpawnLevelFromPool("Key", {0, 0, 0}, IdentityRotation(), false, &parent, false), nullptr);
  // A missing parent keeps the object in its place in the queue.
  EXPECT_EQ(pool.SpawnFromPool("Key", {0, 0, 0}, IdentityRotation(), false, nullptr, false), nullptr);
  EXPECT_EQ(pool.QueueAt("Key", 0)->name(), "A");
  EXPECT_FALSE(pool.QueueAt("Key", 0)->activeSelf());
  // Sprites that are not there to measure fail before the object is touched.
  EXPECT_EQ(pool.SpawnFromPool("Bare", {0, 0, 0}, IdentityRotation(), true, &parent, true), nullptr);
  // Neither the root of Bare nor its child has a sprite, so both ways of measuring fail.
  EXPECT_EQ(pool.SpawnFromPool("Bare", {0, 0, 0}, IdentityRotation(), true, &parent, false), nullptr);
  EXPECT_FALSE(pool.QueueAt("Bare", 0)->activeSelf());
  // A is still next in turn, which shows that the failed requests above did not advance the queue.
  EXPECT_EQ(pool.SpawnFromPool("Key", {0, 0, 0}, IdentityRotation(), false, &parent, false)->name(), "A");
  // A repeated key keeps the first pool and does not cost the ones after it.
  EXPECT_EQ(pool.QueueSize("Key"), 2u);
  EXPECT_EQ(pool.QueueSize("After"), 1u);
}

TEST(ObjectPool, InstanceAndPoolCompleteFlag) {
  LevelWorld w;
  // The manager has to exist before the frame that fills the pool, as that is when its flag is
  // set.
  auto& manager = w.world.CreateGameObject("Manager").AddComponent<ScoreManagerCtrl>();
  auto& pool = w.Pool({{"Key", {BoxTemplate("A", {1, 1})}, true, 2}});
  // Instance is already set before any frame has run, and below a newer pooler replaces it just as
  // early.
  EXPECT_EQ(ObjectPoolerCtrl::Instance, &pool);
  w.Frames(1);
  EXPECT_TRUE(manager.isObjectPoolComplete) << "right after the set-up";
  auto& newer = w.Pool({});
  EXPECT_EQ(ObjectPoolerCtrl::Instance, &newer);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
