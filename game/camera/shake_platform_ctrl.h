#pragma once
// ShakePlatformCtrl: sits on objects whose touch should be felt (jump
// platforms, power-ups, enemies) and fires the camera impulse source on the
// same object; the camera rig turns the impulse into the shake of the view.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class ImpulseSource;

class ShakePlatformCtrl : public Behaviour {
 public:
  /// The impulse source on this object, taken at start; empty when there is none.
  Ref<ImpulseSource> impulseDefinition;

  /// Fires one impulse with the source's own settings. Does nothing before
  /// start or on an object without an impulse source. Works while the
  /// behaviour is disabled, once start has run.
  void ShakeCamera();

 protected:
  void Start() override;
};

}  // namespace updraft
