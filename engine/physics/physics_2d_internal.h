#pragma once
// Helpers shared by the physics sources; not part of the engine's interface.
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {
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

/// Whether handle `x` sorts before `y`: the order a collider pair is kept in.
inline bool HandleBefore(Handle x, Handle y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

}  // namespace physics_internal

// ---- Records ----------------------------------------------------------------

struct Physics2D::PendingEvent {
  enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind = Kind::CollisionEnter;
  Handle a, b;                     // the two colliders
  Vector2 relativeVelocity{0, 0};  // a's velocity minus b's
  Vector2 normal{0, 0};            // from a toward b
  int pointCount = 0;
  Vector2 points[Collision2D::kMaxContacts];
  float separations[Collision2D::kMaxContacts] = {0, 0};
};

struct Physics2D::ContactRecord {
  b2Contact* contact;
  bool reported;  // counted in its pair (a one-way contact only once it lands)
};

// Keyed by handles, not addresses: a pair whose collider died must never
// match a new collider that took its memory.
struct Physics2D::PairRecord {
  Handle a, b;  // a before b in HandleBefore order
  int count;    // reported touching Box2D contacts
  bool trigger;
  Vector2 exitVelocity;  // a's minus b's when the count fell to 0
};

// Box2D's callbacks: they only record, and decide which pairs may touch.
class Physics2D::Callbacks : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Callbacks(Physics2D& physics) : p_(physics) {}

  // physics_2d_filters.cpp: the layer matrix and one-way platforms.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
  void PreSolve(b2Contact* contact, const b2Manifold*) override;

  // physics_2d_contacts.cpp: touching contacts and collider pairs.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  static bool IsOneWay(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return false;
    return physics_internal::ColliderOf(fa)->oneWayPlatform || physics_internal::ColliderOf(fb)->oneWayPlatform;
  }
  bool OneWayAllows(b2Contact* contact) const;
  static float Extent(const b2Fixture* f, b2Vec2 dir, bool largest);
  PairRecord* FindPair(Handle a, Handle b);
  void Report(ContactRecord& record);
  void Unreport(b2Contact* contact);

  Physics2D& p_;
};

}  // namespace updraft
