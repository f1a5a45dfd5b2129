#pragma once
// ParallaxBackground: on the parent of a group of layers. At start it listens
// to the camera and collects the ParallaxLayer of each direct child (in child
// order; grandchildren and later children are not taken); each announcement
// moves them all. It stops listening when its object is destroyed.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class ParallaxCamera;
class ParallaxLayer;

class ParallaxBackground : public Behaviour {
 public:
  /// The camera to listen to; empty at start: the one on the main camera (if any).
  Ref<ParallaxCamera> parallaxCamera;
  /// The layers found among the direct children at start.
  std::vector<Ref<ParallaxLayer>> parallaxLayers;

  /// Moves every layer of `parallaxLayers` by `delta`, in list order.
  void Move(float delta);

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace updraft
