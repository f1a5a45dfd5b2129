#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct Marker : Behaviour {};

TEST(Handles, DestroyedObjectBecomesAbsentAtEndOfFrame) {
  World world;
  GameObject& a = world.CreateGameObject("a");
  Ref<GameObject> ref(a);
  // The component gets a handle of its own, because it has to become absent together with the
  // object that holds it.
  Ref<Marker> component(a.AddComponent<Marker>());
  world.Destroy(a);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  world.Frame(1 / 60.f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(component);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Handles, DelayedDestroyWaitsForGameTime) {
  World world;
  Ref<GameObject> ref(world.CreateGameObject("a"));
  world.Destroy(*ref, 0.5f);
  // 0.5 s is 30 frames of 1/60 s. After 29 frames about 0.483 s have passed, so the object must
  // still be there; two more make about 0.517 s, which leaves one frame of slack for rounding in
  // the summed steps.
  world.RunFrames(29);
  EXPECT_TRUE(ref);
  world.RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Handles, DestroyingAParentTakesItsChildren) {
  World world;
  GameObject& parent = world.CreateGameObject("p");
  Ref<GameObject> child(world.CreateGameObject("c", &parent));
  world.Destroy(*child);  // queued before its parent: must not be freed twice
  world.Destroy(parent);
  world.Frame(1 / 60.f);
  EXPECT_FALSE(child);
  EXPECT_TRUE(world.objects().empty());
}

// A Ref keeps its target's pointer, guarded only by the slot's generation:
// once the target is freed and its slot given to a newcomer, the old Ref must
// read null, never the newcomer.
TEST(Handles, RefToADestroyedTargetStaysNullWhenItsSlotIsReused) {
  World world;
  GameObject& a = world.CreateGameObject("a");
  Marker& marker = a.AddComponent<Marker>();
  Ref<GameObject> toObject(a);
  Ref<Marker> toMarker(marker);
  Ref<Behaviour> toBase(toMarker);
  const Handle freed = a.handle();
  world.Destroy(a);
  world.Frame(1 / 60.f);

  // Slots are reused last freed first: the newcomers take the freed slots.
  GameObject& b = world.CreateGameObject("b");
  Marker& other = b.AddComponent<Marker>();
  ASSERT_TRUE(b.handle().index == freed.index || other.handle().index == freed.index)
      << "the fixture must reuse the freed slot";
  EXPECT_EQ(toObject.Get(), nullptr);
  EXPECT_EQ(toMarker.Get(), nullptr);
  EXPECT_EQ(toBase.Get(), nullptr);
  EXPECT_FALSE(toMarker);
  EXPECT_TRUE(toMarker == nullptr);
  EXPECT_EQ(toMarker.operator->(), nullptr);

  Ref<Marker> toOther(other);
  EXPECT_EQ(toOther.Get(), &other);
  EXPECT_FALSE(toOther == toMarker);
  Ref<Behaviour> upcast(toOther);
  EXPECT_EQ(upcast.Get(), &other);
}

TEST(Handles, DestroyingAComponentAloneEndsItsRefs) {
  World world;
  GameObject& a = world.CreateGameObject("a");
  Ref<Marker> toMarker(a.AddComponent<Marker>());
  world.Destroy(*toMarker);
  EXPECT_TRUE(toMarker) << "still there until the frame ends";
  world.Frame(1 / 60.f);
  EXPECT_FALSE(toMarker);
  EXPECT_EQ(a.GetComponent<Marker>(), nullptr);
  Ref<Marker> again(a.AddComponent<Marker>());
  EXPECT_TRUE(again);
  EXPECT_FALSE(toMarker);
}

// Parts of an object are torn down one after another; a Ref into the object
// (its own or a sibling's) read from a destructor must already be null, not
// a pointer to a half-destroyed object.
TEST(Handles, RefsIntoAnObjectReadNullWhileItIsTornDown) {
  struct Seen {
    bool selfLive = true, siblingLive = true, objectLive = true, ran = false;
  };
  struct Sibling : Behaviour {};
  struct Watcher : Behaviour {
    struct Probe {
      Watcher* owner = nullptr;
      ~Probe() {
        if (!owner || !owner->seen) return;
        owner->seen->ran = true;
        owner->seen->selfLive = owner->self.Get() != nullptr;
        owner->seen->siblingLive = owner->sibling.Get() != nullptr;
        owner->seen->objectLive = owner->object.Get() != nullptr;
      }
    };
    Seen* seen = nullptr;
    Ref<Watcher> self;
    Ref<Sibling> sibling;
    Ref<GameObject> object;
    Probe probe;  // last member: destroyed first, while the others still hold
  };
  Seen seen;
  World world;
  GameObject& a = world.CreateGameObject("a");
  Watcher& w = a.AddComponent<Watcher>();
  w.sibling = &a.AddComponent<Sibling>();
  w.self = &w;
  w.object = &a;
  w.seen = &seen;
  w.probe.owner = &w;
  world.Destroy(a);
  world.Frame(1 / 60.f);
  ASSERT_TRUE(seen.ran);
  EXPECT_FALSE(seen.selfLive);
  EXPECT_FALSE(seen.siblingLive);
  EXPECT_FALSE(seen.objectLive);
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.RegisterScene("One", [](World& w) { w.CreateGameObject("one").SetTag("Tagged"); });
    world.RegisterScene("Two", [](World& w) { w.CreateGameObject("two"); });
  }
  World world;
};

TEST_F(SceneTest, HandleToAnObjectOfAnUnloadedSceneIsAbsent) {
  world.LoadSceneNow("One");
  Ref<GameObject> one(world.Find("one"));
  // Without this check the absent handle at the end would also pass if the scene had never made
  // the object.
  ASSERT_TRUE(one);
  world.LoadScene("Two");
  EXPECT_TRUE(one) << "a direct load replaces the scene at the end of the frame";
  world.Frame(1 / 60.f);
  EXPECT_FALSE(one);
  EXPECT_EQ(world.activeSceneName(), "Two");
  EXPECT_NE(world.Find("two"), nullptr);
}

TEST_F(SceneTest, PersistentObjectSurvivesSceneLoads) {
  world.LoadSceneNow("One");
  GameObject& keeper = world.CreateGameObject("keeper");
  GameObject& child = world.CreateGameObject("child", &keeper);
  world.DontDestroyOnLoad(child);  // marks the whole tree from its root
  Ref<GameObject> keep(keeper), keepChild(child);
  world.LoadSceneNow("Two");
  // Only the child was marked, so the keeper surviving shows that the mark climbed to the root. No
  // frame is needed, since the load has already replaced scene One.
  EXPECT_TRUE(keep);
  EXPECT_TRUE(keepChild);
  EXPECT_EQ(keeper.sceneId(), World::kPersistentScene);
}

TEST_F(SceneTest, AsyncLoadReportsUnfinishedThenFinished) {
  // Asks for the load from inside Update and keeps the operation for the test to inspect. The null
  // check limits it to one request, as Update runs again in the next frame.
  struct Loader : Behaviour {
    std::shared_ptr<AsyncOperation> op;
    void Update() override {
      if (!op) op = world().LoadSceneAsync("Two");
    }
  };
  world.LoadSceneNow("One");
  // The loader has to outlive scene One: the test still reads loader.op after Two has replaced it,
  // and the reference would dangle if the object went with its scene.
  world.DontDestroyOnLoad(world.CreateGameObject("loader"));
  auto& loader = world.Find("loader")->AddComponent<Loader>();
  world.Frame(1 / 60.f);
  ASSERT_TRUE(loader.op);
  EXPECT_FALSE(loader.op->isDone) << "the load completes on a later frame";
  EXPECT_EQ(world.activeSceneName(), "One");
  world.Frame(1 / 60.f);
  EXPECT_TRUE(loader.op->isDone);
  EXPECT_EQ(world.activeSceneName(), "Two");
  EXPECT_EQ(world.Find("one"), nullptr);
  EXPECT_NE(world.Find("two"), nullptr);
}

TEST_F(SceneTest, UnknownSceneFailsWithoutChangingAnything) {
  world.LoadSceneNow("One");
  auto op = world.LoadSceneAsync("one");  // names are case-sensitive
  // A refused load is done at once, with failed set and no frame run, so code that waits for
  // isDone does not wait forever.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  world.LoadScene("Missing");
  // Gives a queued load time to take effect, so an unchanged name means that the request was
  // dropped.
  world.RunFrames(2);
  EXPECT_EQ(world.activeSceneName(), "One");
}

TEST_F(SceneTest, LookupsAreExactAndCaseSensitive) {
  world.LoadSceneNow("One");
  EXPECT_NE(world.FindWithTag("Tagged"), nullptr);
  EXPECT_EQ(world.FindWithTag("tagged"), nullptr);
  EXPECT_EQ(world.Find("One"), nullptr);
  EXPECT_NE(world.Find("one"), nullptr);
  world.Find("one")->SetActive(false);
  EXPECT_EQ(world.Find("one"), nullptr) << "lookups see active objects only";
}

TEST(ComponentLookup, ParentAndChildren) {
  World world;
  GameObject& root = world.CreateGameObject("root");
  GameObject& mid = world.CreateGameObject("mid", &root);
  GameObject& leaf = world.CreateGameObject("leaf", &mid);
  auto& onRoot = root.AddComponent<Marker>();
  auto& onLeaf = leaf.AddComponent<Marker>();
  // The upward search begins at the object itself: mid has no Marker and gets the one on root,
  // while leaf finds its own.
  EXPECT_EQ(mid.GetComponentInParent<Marker>(), &onRoot);
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &onLeaf);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &onLeaf);
  leaf.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), &onLeaf);
}

TEST(Templates, InstantiateAtStoredOrGivenPlacementUnderAParent) {
  World world;
  Template recipe("crate", [](GameObject& root) {
    root.transform().SetLocalPosition({1, 2, 0});
    root.SetTag("Crate");
  });
  GameObject& parent = world.CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& stored = world.Instantiate(recipe, &parent);
  EXPECT_EQ(stored.transform().position(), Vector3(11, 2, 0)) << "stored placement is kept as local";
  EXPECT_EQ(stored.transform().parent(), &parent.transform());
  // The given placement is in world space: x stays 5 under a parent at x = 10, where a local
  // reading would give 15.
  GameObject& given = world.Instantiate(recipe, {5, 5, 0}, RotationZ(90), &parent);
  EXPECT_NEAR(given.transform().position().x, 5, 1e-5);
  EXPECT_NEAR(given.transform().position().y, 5, 1e-5);
  EXPECT_NEAR(given.transform().eulerZ(), 90, 1e-3);
  EXPECT_EQ(given.name(), "crate");
  EXPECT_EQ(world.FindGameObjectsWithTag("Crate").size(), 2u);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
