#include "engine/math/types.h"

#include <algorithm>
#include <cmath>

namespace updraft {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quaternion RotationZ(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1));
}

float AngleZ(const Quaternion& q) {
  // Only rotations about z are used in this 2D engine; read the angle off the rotated x axis.
  Vector3 x = q * Vector3(1, 0, 0);
  float deg = glm::degrees(std::atan2(x.y, x.x));
  if (deg < 0) deg += 360.0f;
  if (deg >= 360.0f) deg -= 360.0f;
  return deg;
}

}  // namespace updraft
