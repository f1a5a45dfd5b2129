#pragma once
// Critically damped smoothing toward a moving target (Game Programming Gems 4,
// "Critically Damped Ease-In/Ease-Out Smoothing"): the value eases in and out
// without oscillating and never passes the target.
#include <limits>

#include "engine/math/types.h"

namespace updraft {

/// One step of `deltaTime` seconds from `current` toward `target`.
/// `currentVelocity` (units per second) is carried between calls: keep it in
/// the caller and start it at 0. `smoothTime` is roughly the seconds needed to
/// reach the target (clamped to at least 0.0001). The speed stays within
/// `maxSpeed` units per second. A `deltaTime` of 0 or less changes nothing.
/// Returns the new value; if the step would pass the target, the target is
/// returned and the velocity set so the next call stays there.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// As above with no speed limit.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}

/// The same along the straight line to the target; `maxSpeed` limits the
/// length of the velocity.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime);
inline Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                          float deltaTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime);
inline Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                          float deltaTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(), deltaTime);
}

namespace mathf {
using updraft::SmoothDamp;
}  // namespace mathf

}  // namespace updraft
