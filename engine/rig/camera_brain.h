#pragma once
// The rig's component on the main camera. Every frame, after all LateUpdate
// work and before tweens (CameraRigSystem, LateFrame order 100), it runs the
// active virtual camera and copies its final position (x, y; the camera keeps
// its own z) and orthographic size onto the Camera of its object.
#include "engine/core/component.h"

namespace updraft {

class VirtualCamera;

class CameraBrain : public Component {
 public:
  /// The enabled virtual camera with the highest priority (ties: the one
  /// enabled most recently), or nullptr when there is none.
  VirtualCamera* ActiveVirtualCamera() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace updraft
