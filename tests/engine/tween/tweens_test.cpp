#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kFrame = 1.0f / 60.0f;

class TweensTest : public ::testing::Test, protected test_support::SeededWorld {
 protected:
  TweensTest() : SeededWorld(1) {}
  // Can use world in its initializer because the SeededWorld base is constructed before the
  // members.
  GameObject& button = world.CreateGameObject("Button");
  float scale() const { return button.transform().localScale().x; }
};

// The press animation of a menu button: two unscaled steps and an action that
// waits in game time.
Sequence PressSequence(GameObject& object, std::function<void()> action) {
  Sequence s = Tweens::Of(object.world()).CreateSequence();
  s.Append(Tweens::ScaleTo(object, 0.9f, 0.1f).SetUnscaledTime(true))
      .Append(Tweens::ScaleTo(object, 1.0f, 0.1f).SetUnscaledTime(true))
      .AppendCallback(std::move(action));
  // The caller may drop this handle; the sequence runs on without it, as the paused test below
  // shows.
  return s;
}

TEST_F(TweensTest, SequenceRunsStepsInTurnAndTheActionAfterTheirDurations) {
  int ran = 0;
  float ranAt = -1;
  Sequence s = PressSequence(button, [&] {
    ++ran;
    ranAt = world.time().time();
  });
  // Two steps of 0.1 s; the callback adds no time.
  EXPECT_NEAR(s.duration(), 0.2f, 1e-6f);

  Frames(3);  // 0.05 s: half way down
  EXPECT_NEAR(scale(), 0.95f, 1e-4f);
  Frames(3);  // 0.1 s: down, the second step starts from here
  EXPECT_NEAR(scale(), 0.9f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(scale(), 0.95f, 1e-4f);
  // This makes 11 frames, about 0.183 s, so the action must still be waiting. The twelfth frame
  // reaches 0.2 s.
  Frames(2);
  EXPECT_EQ(ran, 0);
  Frames(1);  // 0.2 s
  EXPECT_EQ(ran, 1);
  EXPECT_NEAR(ranAt, 0.2f, 1e-4f);
  EXPECT_NEAR(scale(), 1.0f, 1e-5f);
  Frames(30);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Tweens::Of(world).activeCount(), 0);
}

TEST_F(TweensTest, AppendedActionWaitsForGameTimeWhileUnscaledStepsFinish) {
  int ran = 0;
  PressSequence(button, [&] { ++ran; });
  Frames(3);  // 0.05 s of both clocks
  world.time().SetTimeScale(0);
  Frames(60);
  EXPECT_NEAR(scale(), 1.0f, 1e-5f);  // both steps ran on real time
  EXPECT_EQ(ran, 0);                  // the action still has 0.15 s of game time to wait
  world.time().SetTimeScale(1);
  // 3 frames before the pause and 8 after it make 11 of game time. The 60 paused frames add
  // nothing, so the action is due on the next one.
  Frames(8);
  EXPECT_EQ(ran, 0);
  Frames(1);  // 0.05 + 0.15 s of game time
  EXPECT_EQ(ran, 1);
}

TEST_F(TweensTest, EntriesAppendedLaterStartFromTheirAppend) {
  // A reveal: shrink now, then a delayed call appends the growth; an action
  // appended at once stands before it.
  button.transform().SetLocalScale({0, 0, 0});
  Tweens& tweens = Tweens::Of(world);
  Sequence s = tweens.CreateSequence();
  std::vector<float> order;
  // The lambda holds its own copy of the handle, which still refers to the same sequence, so the
  // append reaches the one created above.
  tweens.DelayedCall(0.05f, [&, s]() mutable {
    order.push_back(2);
    s.Append(Tweens::ScaleTo(button, 1.0f, 0.1f).SetUnscaledTime(true));
  });
  s.AppendCallback([&] { order.push_back(1); });
  Frames(3);  // 0.05 s
  EXPECT_EQ(order, (std::vector<float>{1, 2}));
  // The growth has just been appended and starts here, at 0.05 s. Counted from the start of the
  // sequence it would already be half done.
  EXPECT_NEAR(scale(), 0.0f, 1e-6f);
  Frames(3);
  EXPECT_NEAR(scale(), 0.5f, 1e-4f);
  Frames(3);  // 0.15 s after the start
  EXPECT_NEAR(scale(), 1.0f, 1e-5f);
}

TEST_F(TweensTest, PingPongScalesBackAndForthWithoutEnd) {
  button.transform().SetLocalScale({0.85f, 0.85f, 0.85f});
  Tweens::ScaleTo(button, 1.0f, 0.5f).SetUnscaledTime(true).SetLoops(-1, LoopType::PingPong);
  world.time().SetTimeScale(0);  // pulses while paused too
  struct Check {
    int frame;
    float expected;
  };
  // A full swing takes 60 frames, 30 up and 30 down. Frame 162 is 42 into its swing, so 12 frames
  // down: 1 - 0.15 * 12 / 30 = 0.94. The late checks at 600 and 630 would show drift building up
  // over many loops.
  const Check checks[] = {
      {15, 0.925f}, {30, 1.0f},  {45, 0.925f},  {60, 0.85f},  {75, 0.925f}, {90, 1.0f},
      {120, 0.85f}, {135, 0.925f}, {150, 1.0f}, {162, 0.94f}, {180, 0.85f}, {600, 0.85f}, {630, 1.0f},
  };
  int frame = 0;
  for (const Check& c : checks) {
    Frames(c.frame - frame);
    frame = c.frame;
    EXPECT_NEAR(scale(), c.expected, 2e-4f) << "at " << frame * kFrame << " s";
    const Vector3& s = button.transform().localScale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
  }
  EXPECT_EQ(Tweens::Of(world).activeCount(), 1);
}

TEST_F(TweensTest, FinitePingPongEndsAtItsStartAndCompletes) {
  int completed = 0;
  // A loop is one leg, not a round trip: two loops go from 1 to 2 and back, 0.1 s each way.
  // Completion comes after the second leg.
  Tweens::ScaleTo(button, 2.0f, 0.1f).SetLoops(2, LoopType::PingPong).OnComplete([&] { ++completed; });
  Frames(6);
  EXPECT_NEAR(scale(), 2.0f, 1e-4f);
  EXPECT_EQ(completed, 0);
  Frames(6);
  EXPECT_NEAR(scale(), 1.0f, 1e-5f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, GameTimeTweenStopsWithTheTimeScaleAndEasesItsValue) {
  Tween t = Tweens::MoveLocalTo(button, {4, 0, 0}, 1.0f).SetEase(Ease::InQuad);
  Frames(30);
  // Half the time gives 0.5 * 0.5 = 0.25 of the way under InQuad, and 0.25 of 4 is 1.
  EXPECT_NEAR(button.transform().localPosition().x, 1.0f, 1e-3f);
  world.time().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(button.transform().localPosition().x, 1.0f, 1e-3f);
  EXPECT_TRUE(t.IsActive());
}

TEST_F(TweensTest, DelayWaitsOnTheTweensClockAndReadsTheStartValueLate) {
  Tweens::ScaleTo(button, 3.0f, 0.1f).SetDelay(0.1f);
  Frames(3);
  button.transform().SetLocalScale({2, 2, 2});  // moved during the delay
  Frames(3);
  EXPECT_NEAR(scale(), 2.0f, 1e-5f);
  Frames(3);
  // Six frames of delay and three of tween: halfway from 2 to 3. Had the start value been read at
  // creation, it would be halfway from 1 to 3, which is 2.0.
  EXPECT_NEAR(scale(), 2.5f, 1e-4f);
}

TEST_F(TweensTest, TweenOfADestroyedObjectEndsQuietly) {
  int completed = 0;
  Tween t = Tweens::ScaleTo(button, 0.0f, 0.5f).OnComplete([&] { ++completed; });
  Frames(5);
  world.Destroy(button);
  Frames(60);
  EXPECT_FALSE(t.IsActive());
  // Losing the target is not completion, so the callback stays silent.
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tweens::Of(world).activeCount(), 0);
}

TEST_F(TweensTest, DeadHandlesNeverTouchALaterTweenInTheirSlot) {
  Tween first = Tweens::ScaleTo(button, 2.0f, 0.05f);
  Frames(5);
  EXPECT_FALSE(first.IsActive());
  Tween second = Tweens::ScaleTo(button, 1.0f, 0.5f);
  first.Kill();
  // If the dead handle still reached the slot, the second tween would now loop without end and
  // wait 3 s; the checks below look for exactly that.
  first.SetEase(Ease::OutBounce).SetLoops(-1).SetDelay(3);
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(second.loops(), 1);
  EXPECT_EQ(second.delay(), 0.0f);
  EXPECT_EQ(first.duration(), 0.0f);
  Tween empty;
  empty.SetEase(Ease::InBack).Kill();  // harmless
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweensTest, KillStopsWhereItIsWithoutCompleting) {
  int completed = 0;
  Tween t = Tweens::ScaleTo(button, 2.0f, 1.0f).OnComplete([&] { ++completed; });
  Frames(30);
  t.Kill();
  float at = scale();
  Frames(60);
  EXPECT_EQ(scale(), at);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweensTest, DelayedCallsCountTheirOwnClock) {
  Tweens& tweens = Tweens::Of(world);
  int game = 0, real = 0, cancelled = 0;
  tweens.DelayedCall(0.1f, [&] { ++game; });
  tweens.DelayedCall(0.1f, [&] { ++real; }, true);
  tweens.DelayedCall(0.1f, [&] { ++cancelled; }).Kill();
  // At half speed 6 frames are 0.1 s of real time but 0.05 s of game time. The call made with true
  // fires then, the other after 12 frames.
  world.time().SetTimeScale(0.5f);
  Frames(6);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(game, 0);
  Frames(6);
  EXPECT_EQ(game, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(TweensTest, CallbacksMayStartAndKillTweens) {
  Tweens& tweens = Tweens::Of(world);
  Tween chained;
  // Starts a new tween from inside a completion callback, while tweens are being advanced. It runs
  // from 2 to 0 over the following three frames.
  Tweens::ScaleTo(button, 2.0f, 0.05f).OnComplete([&] { chained = Tweens::ScaleTo(button, 0.0f, 0.05f); });
  Tween victim = Tweens::MoveLocalTo(button, {1, 1, 0}, 1.0f);
  // Due at the same 0.05 s as the completion above, so one tween is started and another killed in
  // the same frame.
  tweens.DelayedCall(0.05f, [&] { victim.Kill(); });
  Frames(3);
  EXPECT_TRUE(chained.IsActive());
  EXPECT_FALSE(victim.IsActive());
  Frames(3);
  EXPECT_NEAR(scale(), 0.0f, 1e-5f);
}

TEST_F(TweensTest, FloatTweenCallsItsSetterAndEndsWithItsOwner) {
  Tweens& tweens = Tweens::Of(world);
  std::vector<float> seen;
  tweens.Float(10, 20, 0.1f, [&](float v) { seen.push_back(v); });
  float owned = -1;
  GameObject& owner = world.CreateGameObject("Owner");
  // Passing the owner ties the tween to that object; the first Float has none.
  Tween t = tweens.Float(0, 1, 1.0f, [&](float v) { owned = v; }, &owner);
  Frames(6);
  // The setter runs once per frame, so the third value is halfway between 10 and 20.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NEAR(seen[2], 15.0f, 1e-3f);
  EXPECT_NEAR(seen.back(), 20.0f, 1e-5f);
  world.Destroy(owner);
  // Lets the destruction take effect before the value is noted, so the check does not depend on
  // the exact frame in which the tween stops.
  Frames(2);
  float last = owned;
  Frames(5);
  EXPECT_EQ(owned, last);
  EXPECT_FALSE(t.IsActive());
}

TEST(Sequence, DefaultSequenceIgnoresAppendsWithAWarning) {
  ScopedLogCapture log;
  Sequence s;
  bool ran = false;
  s.AppendCallback([&] { ran = true; }).AppendInterval(1);
  EXPECT_FALSE(s.valid());
  EXPECT_EQ(s.duration(), 0.0f);
  EXPECT_FALSE(ran);
  // One warning for each of the two appends. The first still returns a sequence to chain on, so
  // the second is reached and ignored too.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Sequence: not made by Tweens::CreateSequence; append ignored"), 2);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
