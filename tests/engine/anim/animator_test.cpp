#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// SeededWorld is a base class so that world exists before owner, a member, is created in it. The
// object's name, Ring, also turns up in the error texts checked further down.
class AnimatorTest : public ::testing::Test, protected test_support::SeededWorld {
 protected:
  AnimatorTest() : SeededWorld(3) {}
  GameObject& owner = world.CreateGameObject("Ring");

  // The controller is assigned after the component was added, so the animator has to pick it up
  // later; some tests query the state before any frame has run.
  Animator& Make(std::shared_ptr<AnimatorController> controller) {
    Animator& a = owner.AddComponent<Animator>();
    a.controller = std::move(controller);
    return a;
  }
  // Returns the first of the given names that matches the current state, or "?" if none does, so a
  // failed comparison prints the state's name instead of a hash.
  static std::string Current(const Animator& a, std::initializer_list<const char*> names) {
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    for (const char* n : names)
      if (info.IsName(n)) return n;
    return "?";
  }
};

TEST_F(AnimatorTest, StringToHashIsFnv1aAsInt32) {
  EXPECT_EQ(Animator::StringToHash(""), static_cast<std::int32_t>(2166136261u));
  // FNV-1a starts from 2166136261, xors in each byte and multiplies by 16777619, keeping 32 bits.
  // For "a" (0x61) that gives 0xe40c292c, whose top bit is set, so the signed result is negative.
  // The bits must survive the cast unchanged.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<std::int32_t>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
  // The hash covers the whole text, so the path with its layer and the bare name give different
  // values and cannot be swapped for each other.
  EXPECT_NE(Animator::StringToHash("Base Layer.DefaultState"), Animator::StringToHash("DefaultState"));
}

// Both transitions out of Idle want the same trigger. The one added first wins and uses the
// trigger up, so neither Second nor the follow-on to Third is reached.
TEST_F(AnimatorTest, ATriggerIsConsumedByExactlyOneTransition) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("bounce")
      .AddState("Idle", 1, true)
      .AddState("First", 1)
      .AddState("Second", 1)
      .AddState("Third", 1)
      .AddTransition(AnimatorTransition::Between("Idle", "First").When("bounce"))
      .AddTransition(AnimatorTransition::Between("Idle", "Second").When("bounce"))
      .AddTransition(AnimatorTransition::Between("First", "Third").When("bounce"));
  Animator& a = Make(c);
  Frames(2);
  EXPECT_EQ(Current(a, {"Idle", "First", "Second", "Third"}), "Idle");
  EXPECT_FALSE(a.GetBool("bounce"));  // a trigger is not set until asked for

  a.SetTrigger("bounce");
  EXPECT_TRUE(a.GetBool("bounce"));
  Frames(1);
  EXPECT_EQ(Current(a, {"Idle", "First", "Second", "Third"}), "First");
  EXPECT_FALSE(a.GetBool("bounce"));
  Frames(10);  // the used trigger does not carry on to First -> Third
  EXPECT_EQ(Current(a, {"Idle", "First", "Second", "Third"}), "First");

  a.SetTrigger("bounce");
  // Set and reset between two frames, the trigger is never seen by a transition, so First does not
  // move on to Third.
  a.ResetTrigger("bounce");
  Frames(5);
  EXPECT_EQ(Current(a, {"Idle", "First", "Second", "Third"}), "First");
}

// Bounce's only exit waits for normalized time 1, which is 0.25 s or 15 frames, and names no
// trigger. A trigger set during the bounce is therefore left pending until Idle, whose transition
// asks for it.
TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanUseIt) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("bounce")
      .AddState("Idle", 1, true)
      .AddState("Bounce", 0.25f)
      .AddTransition(AnimatorTransition::Between("Idle", "Bounce").When("bounce"))
      .AddTransition(AnimatorTransition::Between("Bounce", "Idle").WithExitTime(1));
  Animator& a = Make(c);
  Frames(1);
  a.SetTrigger("bounce");
  Frames(1);
  a.SetTrigger("bounce");  // while bouncing: kept for the next time Idle is reached
  EXPECT_EQ(Current(a, {"Idle", "Bounce"}), "Bounce");
  Frames(15);  // 0.25 s: back to Idle, which takes the kept trigger at once
  Frames(1);
  EXPECT_EQ(Current(a, {"Idle", "Bounce"}), "Bounce");
  EXPECT_FALSE(a.GetBool("bounce"));
}

TEST_F(AnimatorTest, CrossFadeReachesTheNamedStateWhenTheFadeEnds) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("isPlayerFalling")
      .AddState("DefaultState", 1, true)
      .AddState("PlayerPowerUpLossAnim", 1.5f);
  Animator& a = Make(c);
  const std::int32_t target = Animator::StringToHash("Base Layer.PlayerPowerUpLossAnim");
  Frames(3);
  // The fade length is in seconds, not a share of either state's length: 0.6 s is 36 frames, so
  // after 35 the old state is still current and one more frame completes the change.
  a.CrossFadeInFixedTime("PlayerPowerUpLossAnim", 0.6f);
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).fullPathHash, Animator::StringToHash("Base Layer.DefaultState"));
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).fullPathHash, target);
  Frames(35);
  EXPECT_NE(a.GetCurrentAnimatorStateInfo(0).fullPathHash, target);
  Frames(1);  // 0.6 s
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.fullPathHash, target);
  EXPECT_EQ(info.shortNameHash, Animator::StringToHash("PlayerPowerUpLossAnim"));
  EXPECT_TRUE(info.IsName("PlayerPowerUpLossAnim"));
  EXPECT_TRUE(info.IsName("Base Layer.PlayerPowerUpLossAnim"));
  EXPECT_FLOAT_EQ(info.length, 1.5f);
  // The target's clock runs from the start of the fade, not from its end: 0.6 s into a state of
  // 1.5 s is 0.4.
  EXPECT_NEAR(info.normalizedTime, 0.6f / 1.5f, 1e-4f);
  EXPECT_FALSE(a.IsInTransition(0));
  // Zero is what the next state's hash reads when no transition is running.
  EXPECT_EQ(a.GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

TEST_F(AnimatorTest, CrossFadeHoldsWhileGameTimeIsStopped) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A", 1).AddState("B", 1);
  Animator& a = Make(c);
  a.CrossFadeInFixedTime("B", 0.1f);
  world.time().SetTimeScale(0);
  // Sixty frames would be ten times the 0.1 s fade if it followed real frames. With a time scale
  // of 0 no game time passes, and the six frames after the scale is restored finish it.
  Frames(60);
  EXPECT_TRUE(a.IsInTransition(0));
  world.time().SetTimeScale(1);
  Frames(6);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, ExitTimeAndBoolConditionsDriveABreakingPlatform) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("BreakTile")
      .AddBool("GroundHit", true)
      .AddState("Intact", 1, true)
      .AddState("Breaking", 0.5f)
      .AddState("ResetBreakableTileAnim", 0.1f)
      .AddTransition(AnimatorTransition::Between("Intact", "Breaking").When("BreakTile").When("GroundHit", true))
      .AddTransition(AnimatorTransition::Between("Breaking", "ResetBreakableTileAnim").WithExitTime(1));
  Animator& a = Make(c);
  // GroundHit starts out true, so it has to be cleared before the trigger is set. Both conditions
  // must hold, and a blocked transition does not use up the trigger: it is still there five frames
  // later when the bool returns.
  a.SetBool("GroundHit", false);
  a.SetTrigger("BreakTile");
  Frames(5);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Intact"));  // the bool blocks it
  a.SetBool("GroundHit", true);
  Frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Breaking"));
  // Breaking lasts 0.5 s, or 30 frames: 29 are not enough for exit time 1 and the next one is.
  Frames(29);
  EXPECT_FALSE(a.GetCurrentAnimatorStateInfo(0).IsName("ResetBreakableTileAnim"));
  Frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("ResetBreakableTileAnim"));
}

// Track paths are looked up from the animator's own object downwards, so "Body/Ring" means the
// grandchild, although owner is called Ring too. A path that leads nowhere is skipped without
// disturbing the other tracks.
TEST_F(AnimatorTest, ClipsDriveChildrenByPath) {
  GameObject& body = world.CreateGameObject("Body", &owner);
  GameObject& ring = world.CreateGameObject("Ring", &body);
  GameObject& spark = world.CreateGameObject("Spark", &owner);
  auto& renderer = ring.AddComponent<SpriteRenderer>();
  auto s1 = std::make_shared<Sprite>();
  auto s2 = std::make_shared<Sprite>();
  Color uiColor;
  auto clip = std::make_shared<AnimationClip>();
  clip->LocalPosition("Body", {{0, {0, 0, 0}}, {1, {2, 4, 0}}})
      .LocalScale("", {{0, {1, 1, 1}}, {1, {3, 3, 3}}})
      .Sprites("Body/Ring", {{0, s1}, {0.5f, s2}})
      .ColorOf("Body/Ring", {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 1)}})
      .ColorOf("Spark", {{0, Color(0, 0, 0, 0)}, {1, Color(1, 1, 1, 1)}},
               [&](GameObject&, const Color& c) { uiColor = c; })
      .Active("Spark", {{0, false}, {0.75f, true}})
      .LocalPosition("Missing/Child", {{0, {9, 9, 9}}});
  auto c = std::make_shared<AnimatorController>();
  // A length of 0 lets the clip decide: its last key is at 1 s, so the state is 1 s long.
  c->AddState("Show", 0, false, clip);
  Animator& a = Make(c);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 1.0f);  // from the clip

  Frames(15);  // 0.25 s
  // Numeric tracks are interpolated linearly: a quarter of the way from 0 to 2 is 0.5, and scale
  // from 1 to 3 gives 1.5. Sprite and active tracks step instead, holding each key until the next
  // one's time.
  EXPECT_NEAR(body.transform().localPosition().x, 0.5f, 1e-4f);
  EXPECT_NEAR(body.transform().localPosition().y, 1.0f, 1e-4f);
  EXPECT_NEAR(owner.transform().localScale().x, 1.5f, 1e-4f);
  EXPECT_EQ(renderer.sprite, s1);
  EXPECT_NEAR(renderer.color.r, 0.75f, 1e-4f);
  EXPECT_NEAR(renderer.color.b, 0.25f, 1e-4f);
  // Spark has no sprite renderer, so its colour goes through the callback, and it does so even
  // while the object is inactive.
  EXPECT_NEAR(uiColor.a, 0.25f, 1e-4f);
  EXPECT_FALSE(spark.activeSelf());

  // 46 frames in all, about 0.767 s, which is past the sprite key at 0.5 s and the active key at
  // 0.75 s.
  Frames(31);  // just past 0.75 s
  EXPECT_EQ(renderer.sprite, s2);
  EXPECT_TRUE(spark.activeSelf());
  Frames(59);  // past the end: holds the last keys
  EXPECT_NEAR(body.transform().localPosition().x, 2.0f, 1e-5f);
  // 105 frames are 1.75 s. Normalized time goes on counting past 1 although the values stay at the
  // last keys.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.75f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeBlendsNumericTracks) {
  auto low = std::make_shared<AnimationClip>();
  low->LocalPosition("", {{0, {0, 0, 0}}});
  auto high = std::make_shared<AnimationClip>();
  high->LocalPosition("", {{0, {0, 10, 0}}});
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Low", 1, true, low)
      .AddState("High", 1, true, high)
      .AddBool("up")
      .AddTransition(AnimatorTransition::Between("Low", "High").When("up", true).WithDuration(0.5f));
  Animator& a = Make(c);
  Frames(2);
  a.SetBool("up", true);
  // The frame that takes the transition adds nothing to the blend, so 15 more frames are exactly
  // half of the 0.5 s fade, and halfway from 0 to 10 is 5.
  Frames(1);  // the fade begins
  Frames(15);
  EXPECT_NEAR(owner.transform().localPosition().y, 5.0f, 1e-3f);
  EXPECT_TRUE(a.IsInTransition(0));
  Frames(15);
  EXPECT_NEAR(owner.transform().localPosition().y, 10.0f, 1e-5f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("High"));
}

TEST_F(AnimatorTest, UnknownNamesDoNothingAndBadTransitionsAreReported) {
  // The capture must exist before the animator first looks at its controller, or the reports would
  // be missed.
  ScopedLogCapture log;
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("flag")
      .AddState("A", 1)
      .AddState("B", 1)
      .AddTransition(AnimatorTransition::Between("A", "Nowhere"))
      .AddTransition(AnimatorTransition::Between("A", "B").When("nothing"));
  Animator& a = Make(c);
  a.SetBool("nope", true);
  a.SetTrigger("flag");  // a bool, not a trigger
  a.Play("Nowhere");
  a.CrossFadeInFixedTime("Nowhere", 1);
  Frames(5);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_FALSE(a.GetBool("nope"));
  EXPECT_FALSE(a.GetBool("flag"));
  // One report per bad transition, not one per frame, although five frames have run.
  EXPECT_EQ(log.Count(LogLevel::Error, "Animator: transition to unknown state \"Nowhere\" on Ring"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Animator: transition condition on unknown parameter \"nothing\" on Ring"), 1);
  // Asking for a layer that does not exist gives an empty state, not an error.
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(1).fullPathHash, 0);
}

TEST_F(AnimatorTest, AnimatorWithoutControllerIsHarmless) {
  Animator& a = owner.AddComponent<Animator>();
  a.SetTrigger("x");
  a.CrossFadeInFixedTime("y", 0.5f);
  Frames(3);
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, ReactivationReturnsToTheDefaultState) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("go")
      .AddState("DefaultState", 1)
      .AddState("Other", 1)
      .AddTransition(AnimatorTransition::FromAny("Other").When("go"));
  Animator& a = Make(c);
  a.SetTrigger("go");
  Frames(1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Other"));
  owner.SetActive(false);
  Frames(1);
  owner.SetActive(true);
  // No frame has run since the object came back, so activation itself resets the state. The
  // trigger was used up on the way to Other, which is why the from-any transition does not fire
  // again in the next frames.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("DefaultState"));
  Frames(3);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("DefaultState"));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
