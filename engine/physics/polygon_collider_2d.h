#pragma once
// A convex polygon. More than 8 points are split into a fan of convex pieces
// of up to 8; a concave, self-crossing or degenerate outline (or fewer than 3
// points) builds no shape and logs an error naming the object.
#include <vector>

#include "engine/physics/point_list_collider_2d.h"

namespace updraft {

/// `points` is the outline, in either winding, without repeating the first
/// point. Default: empty.
class PolygonCollider2D : public PointListCollider2D {
 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
};

}  // namespace updraft
