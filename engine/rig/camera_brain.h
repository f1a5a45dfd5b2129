#pragma once
// The rig's component on the main camera. Every frame, after all LateUpdate
// work and before tweens (CameraRigSystem, LateFrame order 100), it runs the
// active virtual camera and copies its final position (x, y; the camera keeps
// its own z) and orthographic size onto the Camera of its object.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace updraft {

class Camera;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  /// The enabled virtual camera with the highest priority (ties: the one
  /// enabled most recently), or nullptr when there is none.
  VirtualCamera* ActiveVirtualCamera() const;
  /// The Camera of its object, as it was when the brain was enabled.
  Camera* camera() const { return camera_.Get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Camera> camera_;
};

}  // namespace updraft
