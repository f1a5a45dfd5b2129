#pragma once
// A convex polygon. More than 8 points are split into a fan of convex pieces
// of up to 8; a concave, self-crossing or degenerate outline (or fewer than 3
// points) builds no shape and logs an error naming the object.
#include <vector>

#include "engine/physics/collider_2d.h"

namespace updraft {

class PolygonCollider2D : public Collider2D {
 public:
  /// Outline in the object's local units (offset added, before scale), in
  /// either winding, without repeating the first point. Default: empty.
  std::vector<Vector2> points;

 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace updraft
