#pragma once
// The extension that lets a virtual camera feel impulses: at the Noise stage
// it adds the rig's summed active impulses, times m_Gain, to the state's
// position correction (the camera's raw position is not disturbed).
#include "engine/rig/camera_extension.h"

namespace updraft {

class ImpulseListener : public CameraExtension {
 public:
  /// Multiplies every impulse felt; 0 turns shaking off.
  float m_Gain = 1.0f;
  /// Rounds the displacement on each axis to a multiple of this, world units
  /// (one texel keeps a pixel-snapped view on its grid); 0 (default): no rounding.
  float m_Snap = 0.0f;

  void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraState& state,
                                 float deltaTime) override;
};

}  // namespace updraft
