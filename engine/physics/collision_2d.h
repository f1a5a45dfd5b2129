#pragma once
// What a solid contact reports to OnCollisionEnter2D / OnCollisionExit2D.
// Passed by reference for the duration of the hook: copy what you need, never
// keep the pointers across frames.
#include "engine/math/types.h"

namespace updraft {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point of a contact manifold.
struct ContactPoint2D {
  /// World position of the point.
  Vector2 point{0, 0};
  /// Unit normal pointing from the other collider toward this side's collider
  /// (a ball resting on the ground sees (0, 1)).
  Vector2 normal{0, 0};
  /// Signed distance between the shapes at the point; negative is overlap.
  float separation = 0;
};

class Collision2D {
 public:
  static constexpr int kMaxContacts = 2;

  /// The other side's collider.
  Collider2D* collider = nullptr;
  /// This side's collider (the one on the object receiving the hook).
  Collider2D* otherCollider = nullptr;
  /// The other side's body, or nullptr for a static collider.
  Rigidbody2D* rigidbody = nullptr;
  /// This side's body, or nullptr.
  Rigidbody2D* otherRigidbody = nullptr;

  /// This side's velocity minus the other side's, in world units per second,
  /// at the contact point, measured at first touch before the solver answers
  /// it. A ball falling at 5 onto a static platform sees (0, -5); the
  /// platform's side of the same contact sees (0, 5). So a rule "the other
  /// body minus me" on the platform is -relativeVelocity. On exit: the
  /// velocities when the contact ended.
  Vector2 relativeVelocity{0, 0};

  /// Points of the manifold at first touch (0 on exit, 1 or 2 on enter).
  int contactCount = 0;
  ContactPoint2D contacts[kMaxContacts];

  /// The object of the other collider's body, or the other collider's own
  /// object when it has no body.
  GameObject& gameObject() const;
  /// That object's transform.
  Transform& transform() const;
  /// Contact `index` (0 to contactCount - 1).
  const ContactPoint2D& GetContact(int index) const { return contacts[index]; }
};

}  // namespace updraft
