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

/// Local placement of `t` relative to its parent, as a matrix.
Matrix4 LocalMatrix(const Transform& t);

}  // namespace physics_internal
}  // namespace updraft
