#pragma once
// Fires camera impulses. Each GenerateImpulse adds one impulse to the rig's
// impulse manager; every ImpulseListener on a virtual camera then shakes the
// view by the sum of the active impulses until they die out by themselves.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/rig/impulse_definition.h"

namespace updraft {

class ImpulseSource : public Component {
 public:
  ImpulseDefinition m_ImpulseDefinition;
  /// Direction and strength used by GenerateImpulse() without arguments.
  Vector3 m_DefaultVelocity{0, -0.25f, 0};

  /// One impulse with m_DefaultVelocity. Works whether or not the component
  /// is enabled. Draws its noise phases from the world's effectsRandom().
  void GenerateImpulse();
  /// One impulse along `velocity` (its length scales the displacement).
  void GenerateImpulse(Vector3 velocity);
};

}  // namespace updraft
