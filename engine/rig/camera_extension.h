#pragma once
// Base of components that adjust a virtual camera's result. An extension
// sits on the virtual camera's object; while it is enabled the camera calls
// it after every stage of its pipeline. Extensions of one camera are called
// in the order their components were added to the object.
#include "engine/core/behaviour.h"
#include "engine/rig/camera_state.h"

namespace updraft {

class VirtualCamera;

class CameraExtension : public Behaviour {
 public:
  /// Called after `stage` ran, with the state being built (mutable).
  /// `deltaTime` is the frame's game time in seconds (0 while paused).
  /// Main thread, inside the rig's LateFrame update.
  virtual void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraState& state,
                                         float deltaTime) = 0;

  /// The virtual camera on this object, or nullptr.
  VirtualCamera* virtualCamera() const;

 protected:
  // Derived classes that override these must call the base version.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace updraft
