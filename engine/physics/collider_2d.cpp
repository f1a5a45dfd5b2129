#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

namespace {
namespace FILE_LOCAL {

// Grows a box around shapes given in the collider object's local space.
class BoundsSink : public ColliderShapeSink {
 public:
  explicit BoundsSink(const Transform& t) : m_(t.localToWorldMatrix()), scale_(t.lossyScale()) {}

  void AddCircle(Vector2 center, float radius) override {
    Vector2 c = Apply(center);
    // A circle stays round under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
    float r = radius * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
    Grow(c - Vector2{r, r});
    Grow(c + Vector2{r, r});
  }
  void AddPolygon(const Vector2* points, int count) override {
    for (int i = 0; i < count; ++i) Grow(Apply(points[i]));
  }
  // The neighbour points are not part of the segment, so they must not grow the box.
  void AddEdge(Vector2, Vector2 a, Vector2 b, Vector2) override {
    Grow(Apply(a));
    Grow(Apply(b));
  }

  bool any = false;
  Vector2 lo{0, 0}, hi{0, 0};

 private:
  Vector2 Apply(Vector2 p) const {
    Vector4 w = m_ * Vector4(p.x, p.y, 0, 1);
    return {w.x, w.y};
  }
  void Grow(Vector2 p) {
    // The first point sets both corners; starting from (0, 0) would pull the world origin into the
    // box.
    if (!any) {
      lo = hi = p;
      any = true;
      return;
    }
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }

  Matrix4 m_;
  Vector3 scale_;
};

}  // namespace FILE_LOCAL
}  // namespace

Collider2D::~Collider2D() {
  // Null once OnDestroy has run, so this cleans up only when that hook did not.
  if (physics_) {
    physics_->UnregisterCollider(*this);
    physics_->DestroyFixtures(*this);
  }
  if (roomIn_) roomIn_->MakeRoomForCollider(-1);
}

void Collider2D::ReserveRoom() {
  // Room is counted once per collider, and the destructor returns it with -1 to the same system.
  if (roomIn_) return;
  roomIn_ = &Physics2D::Of(world());
  roomIn_->MakeRoomForCollider(1);
}

void Collider2D::OnEnable() {
  physics_ = &Physics2D::Of(world());
  physics_->RegisterCollider(*this);
}

void Collider2D::OnDisable() {
  if (physics_) physics_->UnregisterCollider(*this);
}

void Collider2D::OnDestroy() {
  if (physics_) {
    physics_->UnregisterCollider(*this);
    physics_->DestroyFixtures(*this);
  }
  physics_ = nullptr;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Before the fixtures are bound to a body, the answer comes from searching the object and its
  // ancestors.
  if (boundBody_) return boundBody_;
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

Vector2 Collider2D::WorldCenter() const {
  Vector3 p = transform().TransformPoint({offset.x, offset.y, 0});
  return {p.x, p.y};
}

Bounds2D Collider2D::bounds() const {
  Bounds2D out;
  if (!fixtures_.empty()) {
    b2Vec2 lo(b2_maxFloat, b2_maxFloat), hi(-b2_maxFloat, -b2_maxFloat);
    for (const b2Fixture* f : fixtures_)
      ForEachShapePoint(f, [&](b2Vec2 w, float r) {
        lo = b2Min(lo, w - b2Vec2(r, r));
        hi = b2Max(hi, w + b2Vec2(r, r));
      });
    out.center = FromB2(0.5f * (lo + hi));
    out.extents = FromB2(0.5f * (hi - lo));
    return out;
  }
  FILE_LOCAL::BoundsSink sink(transform());
  EmitShapes(sink);
  if (!sink.any) {
    Vector3 p = transform().position();
    out.center = {p.x, p.y};
    return out;
  }
  out.center = (sink.lo + sink.hi) * 0.5f;
  out.extents = (sink.hi - sink.lo) * 0.5f;
  return out;
}

}  // namespace updraft
