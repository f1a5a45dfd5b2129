/*
 * Passes both of the world's clocks along with each impulse, because the manager picks the one its
 * definition runs on.
 */
#include "engine/rig/impulse_source.h"

#include "engine/core/world.h"
#include "engine/rig/camera_rig_system.h"

namespace updraft {

void ImpulseSource::GenerateImpulse() { GenerateImpulse(m_DefaultVelocity); }

void ImpulseSource::GenerateImpulse(Vector3 velocity) {
  World& w = world();
  CameraRigSystem::Of(w).impulses().Add(m_ImpulseDefinition, velocity, w.time().timeAsDouble(),
                                        w.time().unscaledTimeAsDouble(), w.effectsRandom());
}

}  // namespace updraft
