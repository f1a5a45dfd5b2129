#pragma once
// An axis-aligned box (in its object's space) centred on the collider's offset.
#include "engine/physics/collider_2d.h"

namespace updraft {

class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in the object's local units, before scale (default 1 x 1).
  /// A non-positive side builds no shape and logs an error.
  Vector2 size{1, 1};

 protected:
  void EmitShapes(ColliderShapeSink& sink) const override;
  bool ShapeChanged() const override { return size != builtSize_; }
  void RememberShape() override { builtSize_ = size; }

 private:
  Vector2 builtSize_{0, 0};
};

}  // namespace updraft
