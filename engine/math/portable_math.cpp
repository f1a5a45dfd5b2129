// Compiled with -fno-builtin and -ffp-contract=off (engine/CMakeLists.txt):
// the compiler must neither turn these sums back into library calls nor fuse
// a product and a sum where one build's processor could and another's not.
// The work is done in double, whose +, *, / and sqrt every target rounds
// alike, and rounded to float once at the end.
#include "engine/math/portable_math.h"

#include <limits>

namespace updraft::mathf {
namespace {
namespace FILE_LOCAL {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts: the first has 25 significant bits, so n * kPio2Hi is
// exact for every n below 2^28.
constexpr double kPio2Hi = 1.57079631090164184570e+00;
constexpr double kPio2Lo = 1.58932547735281966916e-08;
// Adding and subtracting 1.5 * 2^52 rounds a smaller double to a whole number.
constexpr double kRoundShift = 6755399441055744.0;

bool IsFinite(float v) { return v - v == 0.0f; }
double Abs(double v) { return v < 0 ? -v : v; }

// Beyond this n * kPio2Hi is no longer exact.
constexpr double kLargestQuarterReduced = 4.2e8;

/// x = n * pi/2 + r with |r| <= pi/4 (a hair more after rounding); returns r
/// and n mod 4 in `quarter`.
double ReduceQuarter(double x, int& quarter) {
  // Far out, first into one turn of a double's 2 pi: fmod is exact on every
  // C library, so this stays reproducible, though no longer accurate.
  if (Abs(x) > kLargestQuarterReduced) x = __builtin_fmod(x, 2 * kPi);
  const double n = (x * kTwoOverPi + kRoundShift) - kRoundShift;
  quarter = static_cast<int>(n) & 3;
  return (x - n * kPio2Hi) - n * kPio2Lo;
}

// Taylor series on |r| <= pi/4: the first dropped term is below 1e-11 of the
// result, far under a float's last bit.
double SinKernel(double r) {
  const double r2 = r * r;
  return r + r * r2 *
                 (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800)))));
}

double CosKernel(double r) {
  const double r2 = r * r;
  return 1.0 + r2 * (-0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                                                          r2 * (1.0 / 479001600))))));
}

/// atan(t) for 0 <= t <= 1: two halvings of the angle bring t under
/// tan(pi/16), where seven terms of the series are plenty.
double AtanUnit(double t) {
  t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
  t = t / (1.0 + __builtin_sqrt(1.0 + t * t));
  const double t2 = t * t;
  const double s =
      t * (1.0 + t2 * (-1.0 / 3 + t2 * (1.0 / 5 + t2 * (-1.0 / 7 + t2 * (1.0 / 9 + t2 * (-1.0 / 11 + t2 * (1.0 / 13)))))));
  return 4.0 * s;
}

}  // namespace FILE_LOCAL
}  // namespace

float Sin(float radians) {
  if (!FILE_LOCAL::IsFinite(radians)) return radians - radians;
  if (radians == 0) return radians;  // keeps the sign of -0
  int quarter = 0;
  const double r = FILE_LOCAL::ReduceQuarter(radians, quarter);
  switch (quarter) {
    case 0: return static_cast<float>(FILE_LOCAL::SinKernel(r));
    case 1: return static_cast<float>(FILE_LOCAL::CosKernel(r));
    case 2: return static_cast<float>(-FILE_LOCAL::SinKernel(r));
    default: return static_cast<float>(-FILE_LOCAL::CosKernel(r));
  }
}

float Cos(float radians) {
  if (!FILE_LOCAL::IsFinite(radians)) return radians - radians;
  int quarter = 0;
  const double r = FILE_LOCAL::ReduceQuarter(radians, quarter);
  switch (quarter) {
    case 0: return static_cast<float>(FILE_LOCAL::CosKernel(r));
    case 1: return static_cast<float>(-FILE_LOCAL::SinKernel(r));
    case 2: return static_cast<float>(-FILE_LOCAL::CosKernel(r));
    default: return static_cast<float>(FILE_LOCAL::SinKernel(r));
  }
}

float Tan(float radians) {
  if (!FILE_LOCAL::IsFinite(radians)) return radians - radians;
  if (radians == 0) return radians;
  int quarter = 0;
  const double r = FILE_LOCAL::ReduceQuarter(radians, quarter);
  const double s = FILE_LOCAL::SinKernel(r), c = FILE_LOCAL::CosKernel(r);
  return static_cast<float>((quarter & 1) ? -c / s : s / c);
}

float Atan2(float y, float x) {
  if (x != x || y != y) return x + y;
  const bool yNegative = __builtin_signbit(y);
  const bool xNegative = __builtin_signbit(x);
  const double ay = FILE_LOCAL::Abs(y), ax = FILE_LOCAL::Abs(x);
  double a;
  if (ay == 0) {
    a = xNegative ? FILE_LOCAL::kPi : 0.0;
  } else if (ax == 0) {
    a = FILE_LOCAL::kHalfPi;
  } else if (!FILE_LOCAL::IsFinite(x) && !FILE_LOCAL::IsFinite(y)) {
    a = xNegative ? 3 * FILE_LOCAL::kPi / 4 : FILE_LOCAL::kPi / 4;
  } else if (!FILE_LOCAL::IsFinite(x)) {
    a = xNegative ? FILE_LOCAL::kPi : 0.0;
  } else if (!FILE_LOCAL::IsFinite(y)) {
    a = FILE_LOCAL::kHalfPi;
  } else {
    a = ay <= ax ? FILE_LOCAL::AtanUnit(ay / ax) : FILE_LOCAL::kHalfPi - FILE_LOCAL::AtanUnit(ax / ay);
    if (xNegative) a = FILE_LOCAL::kPi - a;
  }
  const float f = static_cast<float>(a);
  return yNegative ? -f : f;
}

float Hypot(float x, float y) {
  const float inf = std::numeric_limits<float>::infinity();
  if (x == inf || x == -inf || y == inf || y == -inf) return inf;
  if (x != x || y != y) return x + y;
  const double dx = x, dy = y;
  return static_cast<float>(__builtin_sqrt(dx * dx + dy * dy));
}

}  // namespace updraft::mathf
