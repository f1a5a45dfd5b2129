/*
 * Passes one circle to the sink in local space, leaving scale to the receiver.
 */
#include "engine/physics/circle_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace updraft {

void CircleCollider2D::EmitShapes(ColliderShapeSink& sink) const {
  // The negated test also refuses a NaN radius.
  if (!(radius > 0)) {
    Log::Error("CircleCollider2D on '" + gameObject().name() + "': radius must be above 0");
    return;
  }
  sink.AddCircle(offset, radius);
}

}  // namespace updraft
