#pragma once
// An open line of two-sided segments through `points` (ground, walls).
#include <vector>

#include "engine/physics/point_list_collider_2d.h"

namespace updraft {

/// `points` is the line. Default: a segment from (-0.5, 0) to (0.5, 0). Fewer
/// than two points build no shape and log an error; zero-length segments are skipped.
class EdgeCollider2D : public PointListCollider2D {
 public:
  EdgeCollider2D() : PointListCollider2D({{-0.5f, 0.0f}, {0.5f, 0.0f}}) {}

 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
};

}  // namespace updraft
