#pragma once
// CameraCtrl: a plain follow for a camera object the rig does not drive. It
// follows the character's horizontal position with critically damped
// smoothing; height and depth stay where they are.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;

class CameraCtrl : public Behaviour {
 public:
  /// The character to follow. Empty or gone: the camera stays.
  Ref<GameObject> playerGameObj;
  /// Camera position minus character position, taken at start.
  Vector3 offset{0, 0, 0};
  /// Smoothing time of the follow, seconds.
  float smoothSpeed = 0.125f;
  /// The smoothing's velocity, carried from step to step (units per second).
  Vector3 velocity{0, 0, 0};

 protected:
  void Start() override;
  /// Eases toward (character x + offset.x, own y, own z) over the physics step.
  void FixedUpdate() override;
};

}  // namespace updraft
