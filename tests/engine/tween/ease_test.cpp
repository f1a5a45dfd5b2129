#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneOrBackAtTheStart) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(ToString(ease));
    // These two swing out and come back, so they end at 0 instead of 1.
    const bool returns = ease == Ease::Shake || ease == Ease::Punch;
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(ease, 1.0f), returns ? 0.0f : 1.0f, 1e-5f);
    // Out of range fractions are clamped to the ends.
    EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0.0f));
    EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1.0f));
    // A curve that stays at its ends throughout is not a curve.
    float middle = 0;
    // Takes the largest distance from zero over steps of 0.05, because a single sample could fall
    // where an oscillating curve crosses zero.
    for (float t = 0.05f; t < 1.0f; t += 0.05f) middle = std::fmax(middle, std::fabs(Evaluate(ease, t)));
    EXPECT_GT(middle, 0.05f);
    EXPECT_TRUE(std::isfinite(Evaluate(ease, 0.5f)));
  }
}

TEST(Ease, CurvesHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the usual formulas: InExpo at 0.5 is 2^(10 * 0.5 - 10) = 0.03125, and
  // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 0.5f, 0.70711f},  {Ease::InExpo, 0.5f, 0.03125f}, {Ease::InCirc, 0.6f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
  }
  // Back and spring overshoot the end; back-in dips below the start.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_GT(Evaluate(Ease::Spring, 1.0f / 3.0f), 1.0f);
  EXPECT_GT(Evaluate(Ease::Punch, 0.1f), 0.5f);
}

TEST(Ease, NamesRoundTrip) {
  for (Ease ease : kAllEases) {
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(ParseEase(ToString(ease), parsed)) << ToString(ease);
    EXPECT_EQ(parsed, ease);
  }
  // Starts from a value other than Linear, so a failed parse that reset its output would show.
  Ease untouched = Ease::OutBounce;
  EXPECT_FALSE(ParseEase("outquad", untouched));
  EXPECT_FALSE(ParseEase("", untouched));
  EXPECT_EQ(untouched, Ease::OutBounce);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
