// The shared trigonometry: within an ulp of the true result over the angles
// play meets, the C library's answers for the special values, and used by
// the places whose result reaches play (rotations, Box2D's b2Rot).
#include "engine/math/portable_math.h"

#include <gtest/gtest.h>

#include <box2d/b2_math.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math/types.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::int64_t OrderedBits(float f) {
  std::int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? -static_cast<std::int64_t>(i & 0x7fffffff) : i;
}

/// Distance in representable floats between the float and the true value's float.
std::int64_t Ulps(float got, double truth) { return std::llabs(OrderedBits(got) - OrderedBits(static_cast<float>(truth))); }

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PortableMath, WithinAnUlpOfTheTrueResult) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> angle(-200.0f, 200.0f);
  std::uniform_real_distribution<float> coord(-1000.0f, 1000.0f);
  std::int64_t worst[5] = {};
  int exact = 0;
  constexpr int kSamples = 200000;
  for (int i = 0; i < kSamples; ++i) {
    const float a = i % 4 == 0 ? angle(rng) * 1e-3f : angle(rng);
    const float x = coord(rng), y = i % 3 == 0 ? coord(rng) * 1e-4f : coord(rng);
    // double's libm is accurate far below a float's last bit.
    const std::int64_t e[5] = {Ulps(mathf::Sin(a), std::sin(double(a))), Ulps(mathf::Cos(a), std::cos(double(a))),
                               Ulps(mathf::Tan(a), std::tan(double(a))),
                               Ulps(mathf::Atan2(y, x), std::atan2(double(y), double(x))),
                               Ulps(mathf::Hypot(x, y), std::hypot(double(x), double(y)))};
    for (int k = 0; k < 5; ++k) worst[k] = std::max(worst[k], e[k]);
    if (e[0] == 0) ++exact;
  }
  const char* names[5] = {"Sin", "Cos", "Tan", "Atan2", "Hypot"};
  for (int k = 0; k < 5; ++k) EXPECT_LE(worst[k], 1) << names[k];
  EXPECT_GT(exact, kSamples * 99 / 100) << "nearly every sine is the correctly rounded one";
}

TEST(PortableMath, SpecialValuesFollowTheCLibrary) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float pi = 3.14159265358979f;
  struct Case {
    const char* what;
    float got;
    float want;
  };
  const Case cases[] = {
      {"sin 0", mathf::Sin(0.0f), 0.0f},
      {"sin -0", mathf::Sin(-0.0f), -0.0f},
      {"cos 0", mathf::Cos(0.0f), 1.0f},
      {"tan -0", mathf::Tan(-0.0f), -0.0f},
      {"atan2(0, 1)", mathf::Atan2(0.0f, 1.0f), 0.0f},
      {"atan2(-0, 1)", mathf::Atan2(-0.0f, 1.0f), -0.0f},
      {"atan2(0, -1)", mathf::Atan2(0.0f, -1.0f), pi},
      {"atan2(-0, -0)", mathf::Atan2(-0.0f, -0.0f), -pi},
      {"atan2(1, 0)", mathf::Atan2(1.0f, 0.0f), pi / 2},
      {"atan2(-1, 0)", mathf::Atan2(-1.0f, 0.0f), -pi / 2},
      {"atan2(1, -inf)", mathf::Atan2(1.0f, -inf), pi},
      {"atan2(-1, inf)", mathf::Atan2(-1.0f, inf), -0.0f},
      {"atan2(inf, inf)", mathf::Atan2(inf, inf), pi / 4},
      {"atan2(-inf, -inf)", mathf::Atan2(-inf, -inf), -3 * pi / 4},
      {"atan2(inf, 5)", mathf::Atan2(inf, 5.0f), pi / 2},
      {"hypot(3, 4)", mathf::Hypot(3.0f, -4.0f), 5.0f},
      {"hypot(inf, nan)", mathf::Hypot(inf, nan), inf},
      {"hypot(nan, -inf)", mathf::Hypot(nan, -inf), inf},
      {"hypot overflowing", mathf::Hypot(3e38f, 3e38f), inf},
      {"hypot of huge", mathf::Hypot(2e38f, 1e38f), static_cast<float>(std::hypot(2e38, 1e38))},
      {"hypot of tiny", mathf::Hypot(3e-45f, 4e-45f), static_cast<float>(std::hypot(double(3e-45f), double(4e-45f)))},
  };
  for (const Case& c : cases) EXPECT_TRUE(SameBits(c.got, c.want)) << c.what << ": " << c.got << ", wanted " << c.want;
  for (float v : {nan, inf, -inf}) {
    EXPECT_TRUE(std::isnan(mathf::Sin(v))) << v;
    EXPECT_TRUE(std::isnan(mathf::Cos(v))) << v;
    EXPECT_TRUE(std::isnan(mathf::Tan(v))) << v;
  }
  EXPECT_TRUE(std::isnan(mathf::Atan2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(mathf::Atan2(1.0f, nan)));
  EXPECT_TRUE(std::isnan(mathf::Hypot(nan, 1.0f)));
  // Far out the result stays a sine: reproducible, in range.
  for (float v : {1e9f, -3e20f, 3.4e38f}) {
    EXPECT_LE(std::fabs(mathf::Sin(v)), 1.0f) << v;
    EXPECT_LE(std::fabs(mathf::Cos(v)), 1.0f) << v;
  }
}

TEST(PortableMath, Box2DRotationsUseTheSharedFunctions) {
  // The C library's sinf parts from these on about one angle in a hundred;
  // any of those would fail here if b2Rot still called it.
  for (int i = -20000; i <= 20000; ++i) {
    const float a = static_cast<float>(i) * 0.00031f;
    const b2Rot q(a);
    ASSERT_TRUE(SameBits(q.s, mathf::Sin(a)) && SameBits(q.c, mathf::Cos(a))) << "angle " << a;
    ASSERT_TRUE(SameBits(q.GetAngle(), mathf::Atan2(q.s, q.c))) << "angle " << a;
    b2Rot set;
    set.Set(a);
    ASSERT_TRUE(SameBits(set.s, q.s) && SameBits(set.c, q.c));
  }
}

TEST(PortableMath, RotationsAboutZAreBuiltOnThem) {
  for (int i = -3600; i <= 3600; ++i) {
    const float degrees = static_cast<float>(i) * 0.1f;
    const Quaternion q = RotationZ(degrees);
    const float half = degrees * 0.01745329251994329576923690768489f * 0.5f;
    ASSERT_TRUE(SameBits(q.w, mathf::Cos(half)) && SameBits(q.z, mathf::Sin(half))) << degrees;
    ASSERT_EQ(q.x, 0.0f);
    ASSERT_EQ(q.y, 0.0f);
    float back = AngleZ(q), want = degrees < 0 ? degrees + 360.0f : degrees;
    if (want >= 360.0f) want -= 360.0f;
    ASSERT_NEAR(std::fmod(back - want + 540.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << degrees;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
