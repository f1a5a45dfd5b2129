/*
 * Turns a camera movement into a layer shift: delta -2 with factor 0.5 raises the layer by 1.
 */
#include "game/camera/parallax_layer.h"

#include "engine/core/transform.h"

namespace updraft {

void ParallaxLayer::Move(float delta) {
  Vector3 p = transform().localPosition();
  p.y -= parallaxFactor * delta;
  transform().SetLocalPosition(p);
}

}  // namespace updraft
