#pragma once
// Vector, rotation and colour types shared by the whole engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace updraft {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// A colour as four floats (red, green, blue, alpha), each 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  /// Linear blend from a (t = 0) to b (t = 1); t is clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);

  Vector4 ToVector4() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;
};

/// The identity rotation.
inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

/// A rotation about the z axis by `degrees` (counter-clockwise seen from the camera).
Quaternion RotationZ(float degrees);

/// The rotation about z of `q`, in degrees in [0, 360).
float AngleZ(const Quaternion& q);

}  // namespace updraft
