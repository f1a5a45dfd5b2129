#include "engine/math/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kMinSmoothTime = 0.0001f;

// exp(-x) by the Gems' rational approximation: cheap, and accurate enough for x < 1.
float Decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }

template <class V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  // Written negated so a NaN step also returns early; a zero step would divide by zero below.
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(kMinSmoothTime, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega * deltaTime);

  V change = current - target;
  const V originalTarget = target;
  // The speed limit bounds how far behind the target the value may lag.
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  // With maxSpeed 10 and smoothTime 0.5 a lag of 8 is shortened to 5; an infinite maxSpeed leaves
  // it alone.
  if (length > maxChange && length > 0) change *= maxChange / length;
  // The working target moves to match the shortened lag, so the overshoot test needs
  // originalTarget.
  target = current - change;

  const V temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  V output = target + (change + temp) * decay;

  // Passed the target: stop on it.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0) {
    output = originalTarget;
    // The difference is zero here, so the spring comes to rest.
    velocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

}  // namespace FILE_LOCAL
}  // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  glm::vec1 v(currentVelocity);
  glm::vec1 out = FILE_LOCAL::SmoothDampVector(glm::vec1(current), glm::vec1(target), v, smoothTime, maxSpeed, deltaTime);
  currentVelocity = v.x;
  return out.x;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  return FILE_LOCAL::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  return FILE_LOCAL::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace updraft
