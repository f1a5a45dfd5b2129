#include "engine/math/types.h"

#include <algorithm>
#include <cmath>

#include "engine/math/portable_math.h"

namespace updraft {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion RotationZ(float degrees) {
  // angleAxis about z, on the shared sine and cosine: spawn angles are collider orientations.
  const float half = glm::radians(degrees) * 0.5f;
  return Quaternion(mathf::Cos(half), 0, 0, mathf::Sin(half));
}

float AngleZ(const Quaternion& q) {
  // Only rotations about z are used in this 2D engine; read the angle off the rotated x axis.
  Vector3 x = q * Vector3(1, 0, 0);
  float deg = glm::degrees(mathf::Atan2(x.y, x.x));
  if (deg < 0) deg += 360.0f;
  if (deg >= 360.0f) deg -= 360.0f;
  return deg;
}

}  // namespace updraft
