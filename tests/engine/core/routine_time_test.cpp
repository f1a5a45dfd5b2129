#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Each routine writes stage numbers of its own, so the value tells which one ran and how far it
// got. The routines reach the members through this, so the component must live as long as they
// run.
struct Waiter : Behaviour {
  int stage = 0;
  Routine WaitOneSecond() {
    stage = 1;
    co_await WaitForSeconds{1.0f};
    stage = 2;
  }
  Routine Realtime() {
    co_await WaitForSecondsRealtime{0.5f};
    stage = 3;
  }
  Routine DeactivateSelfThenContinue() {
    co_await NextFrame{};
    gameObject().SetActive(false);
    stage = 4;  // the running routine finishes its step, then ends
    co_await NextFrame{};
    stage = 5;
  }
};

TEST(Routines, GameTimeWaitHoldsWhileTimeScaleIsZero) {
  World world;
  auto& w = world.CreateGameObject("w").AddComponent<Waiter>();
  w.StartCoroutine(w.WaitOneSecond());
  EXPECT_EQ(w.stage, 1) << "runs at once to its first wait";
  world.time().SetTimeScale(0);
  // 120 frames are two real seconds, enough to end a one second wait if it counted real time.
  world.RunFrames(120);
  EXPECT_EQ(w.stage, 1);
  world.time().SetTimeScale(1);
  // 59 frames give 59/60 s of game time, just short of the wait; the two after them bring it to
  // 61/60 s.
  world.RunFrames(59);
  EXPECT_EQ(w.stage, 1);
  world.RunFrames(2);
  EXPECT_EQ(w.stage, 2);
}

TEST(Routines, RealtimeWaitIgnoresTimeScale) {
  World world;
  auto& w = world.CreateGameObject("w").AddComponent<Waiter>();
  world.time().SetTimeScale(0);
  w.StartCoroutine(w.Realtime());
  // The wait of 0.5 s is 30 frames; the extra one allows for rounding.
  world.RunFrames(31);
  EXPECT_EQ(w.stage, 3);
}

TEST(Routines, DeactivationStopsRoutinesAndReactivationDoesNotResume) {
  World world;
  GameObject& o = world.CreateGameObject("w");
  auto& w = o.AddComponent<Waiter>();
  w.StartCoroutine(w.WaitOneSecond());
  // No frame runs between off and on, so the routine has to be stopped by SetActive itself and not
  // by a later check of the flag.
  o.SetActive(false);
  o.SetActive(true);
  world.RunFrames(120);
  EXPECT_EQ(w.stage, 1);
}

TEST(Routines, ARoutineThatDeactivatesItsObjectEndsAfterThatStep) {
  World world;
  auto& w = world.CreateGameObject("w").AddComponent<Waiter>();
  w.StartCoroutine(w.DeactivateSelfThenContinue());
  // Five frames are more than the second wait needs, so a stage of 4 means that the routine has
  // ended and is not merely waiting.
  world.RunFrames(5);
  EXPECT_EQ(w.stage, 4);
}

TEST(Routines, WaitUntilAndStop) {
  World world;
  struct Flagged : Behaviour {
    bool flag = false;
    int resumed = 0;
    Routine Watch() {
      co_await WaitUntil{[this] { return flag; }};
      ++resumed;
    }
  };
  auto& f = world.CreateGameObject("f").AddComponent<Flagged>();
  // Two runs of the same routine wait side by side, each under its own id. Stopping one must leave
  // the other, so resumed ends at 1, not 0 or 2.
  RoutineId a = f.StartCoroutine(f.Watch());
  f.StartCoroutine(f.Watch());
  world.RunFrames(3);
  EXPECT_EQ(f.resumed, 0);
  f.StopCoroutine(a);
  f.flag = true;
  world.Frame(1 / 60.f);
  EXPECT_EQ(f.resumed, 1);
}

TEST(Routines, RefusedOnAnInactiveObject) {
  World world;
  GameObject& o = world.CreateGameObject("w");
  auto& w = o.AddComponent<Waiter>();
  o.SetActive(false);
  // The argument creates the routine before StartCoroutine can refuse it. Stage 0 shows that
  // creating it runs none of its body, and the refusal is an id that tests false.
  EXPECT_FALSE(w.StartCoroutine(w.WaitOneSecond()));
  EXPECT_EQ(w.stage, 0);
}

TEST(Time, FixedStepsFollowGameTimeAndAreCapped) {
  World world;
  struct Counter : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto& c = world.CreateGameObject("c").AddComponent<Counter>();
  world.RunFrames(60);
  EXPECT_EQ(c.steps, 60) << "one step per 1/60 s frame";
  c.steps = 0;
  // 30 frames of 1/30 s make one second again, so each frame has to run two fixed steps.
  world.RunFrames(30, 1 / 30.f);
  EXPECT_EQ(c.steps, 60);
  c.steps = 0;
  world.Frame(2.0f);  // a stall: clamped to 0.1 s, at most 5 steps
  // The clamped 0.1 s would still hold about six steps of 1/60 s, so the 5 comes from the cap on
  // steps and not from the clamp.
  EXPECT_EQ(c.steps, 5);
  EXPECT_NEAR(world.time().unscaledDeltaTime(), 0.1f, 1e-6);
  c.steps = 0;
  world.time().SetTimeScale(0);
  float before = world.time().unscaledTime();
  world.RunFrames(10);
  EXPECT_EQ(c.steps, 0);
  EXPECT_GT(world.time().unscaledTime(), before);
}

TEST(MainThread, PostedTasksRunAtTheStartOfTheNextFrame) {
  World world;
  std::thread::id ranOn;
  int frameSeen = -1;
  std::thread worker([&] {
    world.mainThread().Post([&] {
      ranOn = std::this_thread::get_id();
      frameSeen = world.time().frameCount();
    });
  });
  // Joining first makes sure that the task is queued before the frame runs, and that the two
  // threads never touch ranOn and frameSeen at the same time.
  worker.join();
  EXPECT_EQ(frameSeen, -1);
  world.Frame(1 / 60.f);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  // The frame counter has already advanced when posted tasks run, so the first frame shows as 1.
  EXPECT_EQ(frameSeen, 1);
}

TEST(MainThread, LargeAndSmallTasksRunInPostingOrderAndFreeTheirCaptures) {
  World world;
  std::vector<int> ran;
  auto shared = std::make_shared<int>(7);
  std::array<int, 32> big{};  // past the inline room: kept on the heap
  big[31] = 2;
  world.mainThread().Post([&ran, shared] { ran.push_back(*shared - 6); });
  world.mainThread().Post([&ran, big] { ran.push_back(big[31]); });
  world.mainThread().Post(std::function<void()>([&ran] { ran.push_back(3); }));
  // One owner is the local variable and the other is the capture in the queued task, so posting
  // must leave no further copy behind.
  EXPECT_EQ(shared.use_count(), 2);
  world.Frame(1 / 60.f);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(shared.use_count(), 1);  // the task and its captures are gone once run
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
  Random random(42);
  bool sawLow = false;
  for (int i = 0; i < 10000; ++i) {
    int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow |= v == 0;
  }
  EXPECT_TRUE(sawLow);
  // The range from -5 up to but not including -4 holds a single integer, so each draw must give
  // it. An empty range, as in the next check, returns its lower bound.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.Range(-5, -4), -5);
  EXPECT_EQ(random.Range(7, 7), 7);
  // Float ranges differ from integer ones in that the upper bound itself is allowed.
  for (int i = 0; i < 1000; ++i) {
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
}

TEST(Random, SameSeedSameSequence) {
  Random a(7), b(7);
  // The draws alternate between the two generators, so state shared between them would show as a
  // mismatch.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(Systems, ASystemMadeDuringAPhaseJoinsAfterIt) {
  struct Late : System {
    int frames = 0;
    void EarlyFrame(World&) override { ++frames; }
  };
  struct Maker : System {
    int order() const override { return -10; }
    void EarlyFrame(World& world) override {
      for (int i = 0; i < 8; ++i)  // enough inserts to move the vector's storage
        if (!world.GetSystem<Late>()) world.AddSystem<Late>();
    }
  };
  World world;
  world.AddSystem<Maker>();
  world.Frame(1 / 60.f);
  ASSERT_NE(world.GetSystem<Late>(), nullptr);
  // Late was added while EarlyFrame was being run over the systems, so that phase must not call
  // it; its first call comes in the next frame.
  EXPECT_EQ(world.GetSystem<Late>()->frames, 0);
  world.Frame(1 / 60.f);
  EXPECT_EQ(world.GetSystem<Late>()->frames, 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
