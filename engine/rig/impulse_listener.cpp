/*
 * Adds the rig's current shake to the camera state, scaled and optionally rounded, at the Noise
 * stage only, so it counts once per frame.
 */
#include "engine/rig/impulse_listener.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/rig/camera_rig_system.h"

namespace updraft {

void ImpulseListener::PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) {
  if (stage != CameraStage::Noise) return;
  World& w = world();
  Vector3 impulse = CameraRigSystem::Of(w).impulses().GetImpulse(w.time().timeAsDouble(), w.time().unscaledTimeAsDouble());
  impulse = impulse * m_Gain;
  if (m_Snap > 0) {
    // With m_Snap 0.25, a displacement of 0.3 becomes 0.25 and one of 0.1 becomes 0.
    impulse.x = std::round(impulse.x / m_Snap) * m_Snap;
    impulse.y = std::round(impulse.y / m_Snap) * m_Snap;
    impulse.z = std::round(impulse.z / m_Snap) * m_Snap;
  }
  state.positionCorrection += impulse;
}

}  // namespace updraft
