#pragma once
// RoundCameraPos: an extension of the game's virtual camera that snaps the
// camera's final position onto the pixel grid after the body stage, so pixel
// art is drawn on whole screen pixels and does not shimmer as the camera moves.
#include "engine/rig/camera_extension.h"

namespace updraft {

class RoundCameraPos : public CameraExtension {
 public:
  /// Pixels per world unit of the grid (the sprites' own density).
  float m_PixelsPerUnit = 32;

  /// `x` (world units) on the nearest grid line; a value exactly halfway
  /// between two lines goes to the even pixel. Single precision. A grid of 0
  /// or less (or not finite) leaves `x` as it is.
  float Round(float x) const;

  /// After the body stage: adds to the position correction what brings the
  /// final x and y onto the grid; depth and the raw position stay. Other stages: nothing.
  void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraState& state,
                                 float deltaTime) override;
};

}  // namespace updraft
