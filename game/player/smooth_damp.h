#pragma once
// Critically damped smoothing toward a target, carried from step to step by a
// velocity the caller keeps. Used by the follower and the walking controller.
#include <limits>

#include "engine/math/types.h"

namespace updraft {

/// One step of `deltaTime` seconds from `current` toward `target`; reaches it
/// in about `smoothTime` seconds (at least 0.0001) without overshooting.
/// `currentVelocity` is read and updated; `maxSpeed` caps the speed (units/s).
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace updraft
