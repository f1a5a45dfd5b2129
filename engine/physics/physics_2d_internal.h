#pragma once
// Helpers shared by the physics sources; not part of the engine's interface.
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

class Collider2D;

namespace physics_internal {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

/// Calls `visit(worldPoint, radius)` for the points of the fixture's shape in
/// world space: a circle's centre with its radius, a polygon's corners and
/// an edge's two ends with 0. False (and no call) for any other kind.
template <class Visit>
bool ForEachShapePoint(const b2Fixture* f, Visit&& visit) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  const b2Shape* shape = f->GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      auto* c = static_cast<const b2CircleShape*>(shape);
      visit(b2Mul(xf, c->m_p), c->m_radius);
      return true;
    }
    case b2Shape::e_polygon: {
      auto* p = static_cast<const b2PolygonShape*>(shape);
      for (int i = 0; i < p->m_count; ++i) visit(b2Mul(xf, p->m_vertices[i]), 0.0f);
      return true;
    }
    case b2Shape::e_edge: {
      auto* e = static_cast<const b2EdgeShape*>(shape);
      visit(b2Mul(xf, e->m_vertex1), 0.0f);
      visit(b2Mul(xf, e->m_vertex2), 0.0f);
      return true;
    }
    default: return false;
  }
}

/// Local placement of `t` relative to its parent, as a matrix.
Matrix4 LocalMatrix(const Transform& t);

}  // namespace physics_internal
}  // namespace updraft
