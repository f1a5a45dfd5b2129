#include "engine/rig/impulse_listener.h"

#include "engine/core/world.h"
#include "engine/rig/camera_rig_system.h"

namespace updraft {

void ImpulseListener::PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) {
  if (stage != CameraStage::Noise) return;
  World& w = world();
  Vector3 impulse = CameraRigSystem::Of(w).impulses().GetImpulse(w.time().timeAsDouble(), w.time().unscaledTimeAsDouble());
  state.positionCorrection += impulse * m_Gain;
}

}  // namespace updraft
