/*
 * Advances a critically damped spring by one step, using a rational approximation of its
 * exponential decay. The caller must pass the same velocity variable on each step, since it holds
 * the motion's only memory.
 */
#include "game/player/smooth_damp.h"

#include <algorithm>
#include <cmath>

namespace updraft {

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Padé approximation of exp(-x): cheap and stable for the step sizes used here.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  // Limits the distance the spring sees: speed 10 with smoothing time 0.5 allows 5 units. An
  // infinite limit skips this.
  if (std::isfinite(maxChange) && length > maxChange && length > 0) change *= maxChange / length;
  const Vector3 clampedTarget = current - change;

  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;

  // Never pass the original target.
  if (glm::dot(target - current, output - target) > 0) {
    // A positive dot product means the step went past the target, so it lands there at rest.
    output = target;
    currentVelocity = Vector3(0, 0, 0);
  }
  return output;
}

}  // namespace updraft
