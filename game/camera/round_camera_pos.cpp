#include "game/camera/round_camera_pos.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace updraft {

float RoundCameraPos::Round(float x) const {
  // A zero grid would divide by zero and put the camera at NaN.
  if (!(m_PixelsPerUnit > 0) || !std::isfinite(m_PixelsPerUnit)) return x;
  return mathf::RoundHalfEven(x * m_PixelsPerUnit) / m_PixelsPerUnit;
}

void RoundCameraPos::PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) {
  if (stage != CameraStage::Body) return;
  const Vector3 f = state.finalPosition();
  const Vector3 rounded{Round(f.x), Round(f.y), f.z};
  state.positionCorrection += rounded - f;
}

}  // namespace updraft
