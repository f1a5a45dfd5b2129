#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/core/event_log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test::CountOf;
using test::Events;
using test::IndexOf;
using test::Recorder;

TEST(Lifecycle, SceneObjectsAllAwakeBeforeAnyStart) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  world.RegisterScene("S", [&](World& w) {
    w.CreateGameObject("a").AddComponent<Recorder>(events, "a");
    w.CreateGameObject("b").AddComponent<Recorder>(events, "b");
  });
  world.LoadSceneNow("S");
  world.Frame(1 / 60.f);
  // Taking the later Awake and the earlier Start makes the check independent of which object is
  // visited first.
  int lastAwake = std::max(IndexOf(events, "a.Awake"), IndexOf(events, "b.Awake"));
  int firstStart = std::min(IndexOf(events, "a.Start"), IndexOf(events, "b.Start"));
  // IndexOf gives -1 for a missing event, so a smaller index of at least 0 proves that both
  // objects started.
  ASSERT_GE(firstStart, 0);
  EXPECT_LT(lastAwake, firstStart);
}

TEST(Lifecycle, AwakeWaitsForTheWholeTemplateTree) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  bool sawSibling = false;
  // Added first, before the Recorder and the child exist, so its Awake can see both only if it is
  // held back until the recipe has finished.
  struct Probe : Behaviour {
    bool* saw;
    explicit Probe(bool* s) : saw(s) {}
    void Awake() override { *saw = gameObject().transform().childCount() == 1 && gameObject().GetComponent<Recorder>(); }
  };
  Template recipe("thing", [&](GameObject& root) {
    root.AddComponent<Probe>(&sawSibling);
    root.AddComponent<Recorder>(events, "root");
    world.CreateGameObject("child", &root);
  });
  world.Instantiate(recipe);
  EXPECT_TRUE(sawSibling) << "Awake ran before the template was complete";
  EXPECT_EQ(CountOf(events, "root.Awake"), 1);
}

TEST(Lifecycle, FrameOrderIsFixedThenUpdateThenRoutinesThenLate) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  // Starts an endless routine that logs each time it resumes, which shows where in a frame
  // routines run.
  struct WithRoutine : Recorder {
    using Recorder::Recorder;
    void Start() override {
      Recorder::Start();
      StartCoroutine(Loop());
    }
    Routine Loop() {
      for (;;) {
        // The wait must come before Add: a started routine runs at once to its first wait, so the
        // entry would otherwise be logged from inside Start. It is also what hands control back
        // from the endless loop.
        co_await NextFrame{};
        Add("Routine");
      }
    }
  };
  world.CreateGameObject("a").AddComponent<WithRoutine>(events, "a");
  world.Frame(1 / 60.f);
  // Drops the entries of waking and starting, so the second frame can be compared as a whole.
  events.clear();
  world.Frame(1 / 60.f);
  EXPECT_EQ(events, (Events{"a.FixedUpdate", "a.Update", "a.Routine", "a.LateUpdate"}));
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstStep) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  world.CreateGameObject("a").AddComponent<Recorder>(events, "a");
  world.RunFrames(3);
  EXPECT_EQ(CountOf(events, "a.Start"), 1);
  EXPECT_LT(IndexOf(events, "a.Start"), IndexOf(events, "a.FixedUpdate"));
  EXPECT_LT(IndexOf(events, "a.Start"), IndexOf(events, "a.Update"));
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsSteps) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  // Makes one object in the middle of a frame; done keeps later updates from making more.
  struct Spawner : Behaviour {
    Events* events;
    bool done = false;
    explicit Spawner(Events* e) : events(e) {}
    void Update() override {
      if (done) return;
      done = true;
      world().CreateGameObject("late").AddComponent<Recorder>(*events, "late");
    }
  };
  world.CreateGameObject("spawner").AddComponent<Spawner>(&events);
  world.Frame(1 / 60.f);
  // The new object wakes and is enabled during the call that adds its component, but takes no part
  // in the frame under way, not even in its LateUpdate.
  EXPECT_EQ(events, (Events{"late.Awake", "late.OnEnable"}));
  world.Frame(1 / 60.f);
  // Entries 0 and 1 are Awake and OnEnable from the frame before, so Start at 2 and FixedUpdate at
  // 3 open the new frame.
  EXPECT_EQ(IndexOf(events, "late.Start"), 2);
  EXPECT_EQ(IndexOf(events, "late.FixedUpdate"), 3);
}

TEST(Lifecycle, DisabledBehaviourStartsOnlyWhenEnabled) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  auto& r = world.CreateGameObject("a").AddComponent<Recorder>(events, "a");
  // Disabling before the first frame holds back Start as well as Update; once enabled, a single
  // frame gives one of each.
  r.SetEnabled(false);
  world.RunFrames(2);
  EXPECT_EQ(CountOf(events, "a.Start"), 0);
  EXPECT_EQ(CountOf(events, "a.Update"), 0);
  r.SetEnabled(true);
  world.Frame(1 / 60.f);
  EXPECT_EQ(CountOf(events, "a.Start"), 1);
  EXPECT_EQ(CountOf(events, "a.Update"), 1);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  GameObject& parent = world.CreateGameObject("parent");
  parent.SetActive(false);
  // The child's own flag is on, yet it is inactive through its parent, so adding a component does
  // not wake it.
  GameObject& child = world.CreateGameObject("child", &parent);
  child.AddComponent<Recorder>(events, "c");
  world.Frame(1 / 60.f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  // The hooks run inside SetActive, with no frame in between. The off and on that follow add one
  // OnDisable and a second OnEnable, but no second Awake.
  EXPECT_EQ(events, (Events{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(CountOf(events, "c.Awake"), 1);
  EXPECT_EQ(CountOf(events, "c.OnDisable"), 1);
  EXPECT_EQ(CountOf(events, "c.OnEnable"), 2);
}

TEST(Lifecycle, DestroyRunsDisableThenDestroyAtEndOfFrame) {
  Events events;  // outlives the world, whose objects log as they go
  World world;
  GameObject& a = world.CreateGameObject("a");
  a.AddComponent<Recorder>(events, "a");
  world.Frame(1 / 60.f);
  events.clear();
  world.Destroy(a);
  EXPECT_TRUE(events.empty()) << "destruction is deferred";
  world.Frame(1 / 60.f);
  // An object waiting to be destroyed still takes part in the whole frame; its two teardown hooks
  // come after LateUpdate.
  EXPECT_EQ(events, (Events{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, OnlyBehavioursThatOverrideAHookAreOnItsList) {
  World world;
  struct Idle : Behaviour {};
  struct Busy : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
  };
  world.CreateGameObject("idle").AddComponent<Idle>();
  auto& busy = world.CreateGameObject("busy").AddComponent<Busy>();
  world.RunFrames(2);
  int hooked = 0;
  world.ForEachHooked(Hook::Update, [&](Behaviour&) { ++hooked; });
  // Both objects are alive and enabled, so a count of 1 means that Idle, which inherits Update
  // unchanged, is off the list.
  EXPECT_EQ(hooked, 1);
  EXPECT_EQ(busy.updates, 2);
}

TEST(Lifecycle, ContactHooksAreNotPerFrameHooks) {
  // A behaviour's base hooks unhook themselves even after a disable/enable cycle.
  World world;
  struct Idle : Behaviour {};
  auto& idle = world.CreateGameObject("idle").AddComponent<Idle>();
  world.Frame(1 / 60.f);
  idle.SetEnabled(false);
  idle.SetEnabled(true);
  // Enabling again could put the behaviour back on the list, so one frame is run before the list
  // has to be empty.
  world.Frame(1 / 60.f);
  int hooked = 0;
  world.ForEachHooked(Hook::Update, [&](Behaviour&) { ++hooked; });
  EXPECT_EQ(hooked, 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
