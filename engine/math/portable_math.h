#pragma once
// Sines, cosines, tangents, arctangents and hypotenuses that give the same
// bits on every build. C libraries round the last bit of these differently
// (the desktop's and the browser's disagree on about one result in a hundred),
// so everything whose result reaches play, Box2D's rotations included, uses
// these: they are computed from +, *, / and square roots alone, which IEEE 754
// rounds exactly everywhere. Rendering and sound may keep std::sin and friends.
//
// Accurate to within an ulp of the float result; past 4e8 radians the sines
// and cosines stay reproducible but lose accuracy (play never goes there).
namespace updraft::mathf {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
/// The angle of (x, y) in [-pi, pi], with the C library's rules for zeros,
/// infinities and NaN.
float Atan2(float y, float x);
/// sqrt(x*x + y*y) without overflow; infinite when either is infinite.
float Hypot(float x, float y);

}  // namespace updraft::mathf
