#pragma once
// A circle centred on the collider's offset. Scale: the larger of |x| and |y|.
#include "engine/physics/collider_2d.h"

namespace updraft {

class CircleCollider2D : public Collider2D {
 public:
  /// Radius in the object's local units, before scale (default 0.5).
  /// A non-positive radius builds no shape and logs an error.
  float radius = 0.5f;

 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
  bool ShapeChanged() const override { return radius != builtRadius_; }
  void RememberShape() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

}  // namespace updraft
