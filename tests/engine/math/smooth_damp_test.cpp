#include "engine/math/smooth_damp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kStep = 1.0f / 60.0f;

TEST(SmoothDamp, ApproachesWithoutPassingTheTarget) {
  float x = 0, v = 0;
  float previous = x;
  for (int i = 0; i < 300; ++i) {
    x = SmoothDamp(x, 10, v, 0.5f, kStep);
    EXPECT_LE(x, 10.0f);
    EXPECT_GE(x, previous);  // critically damped: no swing back
    previous = x;
  }
  EXPECT_NEAR(x, 10, 1e-3);
  EXPECT_NEAR(v, 0, 1e-2);
}

TEST(SmoothDamp, ReachesAboutTheTargetInTheSmoothingTime) {
  // After smoothTime the remaining gap is (1 + 2) e^-2 of the start for a critically damped spring.
  float x = 0, v = 0;
  for (int i = 0; i < 30; ++i) x = SmoothDamp(x, 1, v, 0.5f, kStep);
  EXPECT_NEAR(1 - x, 3 * std::exp(-2.0f), 0.01f);
}

TEST(SmoothDamp, MaxSpeedCapsTheVelocity) {
  float x = 0, v = 0;
  for (int i = 0; i < 60; ++i) {
    x = SmoothDamp(x, 100, v, 0.1f, 5.0f, kStep);
    EXPECT_LE(v, 5.0f + 1e-3f);
  }
  // A second at no more than the cap, most of it at the cap.
  EXPECT_LE(x, 5.0f + 1e-3f);
  EXPECT_GT(x, 4.0f);
}

TEST(SmoothDamp, ZeroTimeStepChangesNothing) {
  float v = 3;
  EXPECT_EQ(SmoothDamp(2.0f, 10.0f, v, 0.3f, 0.0f), 2.0f);
  EXPECT_EQ(v, 3.0f);
  Vector3 vv{1, 2, 3};
  Vector3 out = SmoothDamp(Vector3{1, 1, 1}, Vector3{5, 5, 5}, vv, 0.3f, 0.0f);
  EXPECT_EQ(out, Vector3(1, 1, 1));
  EXPECT_FALSE(std::isnan(vv.x));
}

TEST(SmoothDamp, SmoothTimeOfOneStepStopsOnTheTargetFromAnyStart) {
  // A follower smoothing with the step length as its time lands within a few steps and stays.
  Vector3 p{0, 0, 0}, v{0, 0, 0};
  const Vector3 target{3, -4, 1};
  for (int i = 0; i < 10; ++i) p = SmoothDamp(p, target, v, kStep, kStep);
  EXPECT_NEAR(glm::length(p - target), 0, 1e-3);
  for (int i = 0; i < 10; ++i) {
    p = SmoothDamp(p, target, v, kStep, kStep);
    EXPECT_LE(glm::length(p - target), 1e-3f);
  }
}

TEST(SmoothDamp, VectorVersionMovesAlongTheLineAndCapsTheSpeedLength) {
  Vector2 p{0, 0}, v{0, 0};
  for (int i = 0; i < 30; ++i) {
    p = SmoothDamp(p, Vector2{30, 40}, v, 0.2f, 10.0f, kStep);
    EXPECT_NEAR(p.y * 3, p.x * 4, 1e-3);  // on the line toward (30, 40)
    EXPECT_LE(glm::length(v), 10.0f + 1e-3f);
  }
}

TEST(SmoothDamp, OvershootIsClampedWhenTheTargetJumpsBehind) {
  // Moving fast to the right, the target now sits just left: the result never lands past it.
  float v = 50;
  float x = SmoothDamp(0.0f, -0.01f, v, 0.3f, kStep);
  EXPECT_GE(x, -0.01f);
  EXPECT_LE(x, 1.0f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
