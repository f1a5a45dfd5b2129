#pragma once
// ParallaxObject: on a single layer object, next to its ParallaxLayer. It
// listens to the camera from its start and stops when its object is
// disabled; it is added only once, so a disabled and re-enabled object no
// longer moves.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class ParallaxCamera;

class ParallaxObject : public Behaviour {
 public:
  /// The camera to listen to; empty at start: the one on the main camera (if any).
  Ref<ParallaxCamera> parallaxCamera;

  /// Moves the ParallaxLayer of this object by `delta` (none: nothing moves).
  void Move(float delta);

 protected:
  void Start() override;
  void OnDisable() override;
};

}  // namespace updraft
