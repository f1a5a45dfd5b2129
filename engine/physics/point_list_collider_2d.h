#pragma once
// Base of the colliders whose shape is a list of points (edges, polygons):
// the list and the change tracking that rebuilds the shape at the next step.
#include <vector>

#include "engine/physics/collider_2d.h"

namespace updraft {

class PointListCollider2D : public Collider2D {
 public:
  /// The points in the object's local units (offset added, before scale);
  /// each subclass says how it reads them.
  std::vector<Vector2> points;

 protected:
  explicit PointListCollider2D(std::vector<Vector2> initial = {}) : points(std::move(initial)) {}
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace updraft
