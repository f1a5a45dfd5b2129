/*
 * Turns the box's size and offset into one four-corner polygon for the sink.
 */
#include "engine/physics/box_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace updraft {

void BoxCollider2D::EmitShapes(ColliderShapeSink& sink) const {
  if (!(size.x > 0) || !(size.y > 0)) {
    Log::Error("BoxCollider2D on '" + gameObject().name() + "': size must be above 0 on both axes");
    return;
  }
  Vector2 h = size * 0.5f;
  // Counter-clockwise from the lower left: size (2, 1) with no offset starts at (-1, -0.5).
  const Vector2 corners[4] = {offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
                              offset + Vector2{-h.x, h.y}};
  sink.AddPolygon(corners, 4);
}

}  // namespace updraft
