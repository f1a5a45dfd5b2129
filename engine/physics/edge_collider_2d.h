#pragma once
// An open line of two-sided segments through `points` (ground, walls).
#include <vector>

#include "engine/physics/collider_2d.h"

namespace updraft {

class EdgeCollider2D : public Collider2D {
 public:
  /// The line's points in the object's local units (offset added, before
  /// scale). Default: a segment from (-0.5, 0) to (0.5, 0). Fewer than two
  /// points build no shape and log an error; zero-length segments are skipped.
  std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
  bool ShapeChanged() const override { return points != builtPoints_; }
  void RememberShape() override { builtPoints_ = points; }

 private:
  std::vector<Vector2> builtPoints_;
};

}  // namespace updraft
