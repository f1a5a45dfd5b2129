#pragma once
// ParallaxLayer: one background layer that copies a share of the camera's
// vertical movement, so it drifts past more slowly than the playing field.
#include "engine/core/behaviour.h"

namespace updraft {

class ParallaxLayer : public Behaviour {
 public:
  /// 1: moves with the camera (stands still on screen); 0: fixed in the world;
  /// between: drifts slower than the field; negative: moves against the camera.
  float parallaxFactor = 0;

  /// Moves the layer's local height by -parallaxFactor * `delta` (`delta` as
  /// announced by ParallaxCamera); local x and z stay.
  void Move(float delta);
};

}  // namespace updraft
