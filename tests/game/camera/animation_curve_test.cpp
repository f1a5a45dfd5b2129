#include "game/camera/animation_curve.h"

#include <gtest/gtest.h>

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(AnimationCurve, FlatTangentsEaseBetweenKeysAndHoldOutside) {
  // Given out of time order on purpose: the results need the keys sorted.
  const AnimationCurve curve({{1.0f, 4.0f}, {0.0f, 0.0f}, {2.0f, 4.0f}});
  EXPECT_EQ(curve.Evaluate(-1), 0.0f);
  EXPECT_EQ(curve.Evaluate(0), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 4.0f * 0.15625f);  // 3s^2 - 2s^3 at s = 0.25
  EXPECT_EQ(curve.Evaluate(1), 4.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 4.0f) << "equal neighbours: flat";
  EXPECT_EQ(curve.Evaluate(7), 4.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
