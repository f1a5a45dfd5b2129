#pragma once
// A 2D rigid body: makes its object (and the colliders on it and below it)
// move under the physics world. The body is created when the component is
// first enabled, placed at the object's transform.
//
// Position: code may move the object's transform; the body follows at the
// next physics step (until then position() reports where the physics world
// has it). After each step the body's position and rotation are written back
// to the transform.
//
// Activation: deactivating the object (or disabling this component, or
// SetSimulated(false)) takes the body out of the world: it neither moves nor
// collides nor reports contacts, and its touching contacts end. Bringing it
// back places it where the transform is now, with the velocity it had.
//
// Every setter is safe at any time on the main thread, contact hooks included.
//
// Box2D makes no contacts between two bodies that are both non-dynamic: a
// kinematic or static body never meets a static or kinematic collider. An
// object that must detect static colliders (a remover that follows the
// camera) takes a Dynamic body with gravityScale 0 and a trigger collider,
// and is moved through its transform.
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/contact_filter_2d.h"

class b2Body;

namespace updraft {

class Collider2D;
class Physics2D;

enum class RigidbodyType2D {
  /// Moved by forces, gravity and contacts.
  Dynamic,
  /// Moved only by its velocity (and MovePosition); pushes dynamic bodies, is never pushed.
  Kinematic,
  /// Does not move.
  Static,
};

enum class ForceMode2D {
  /// Newtons: acts over one physics step, then is gone.
  Force,
  /// Newton-seconds: changes the velocity at once by impulse / mass.
  Impulse,
};

class Rigidbody2D : public Component {
 public:
  // Room for the usual few colliders, so a pooled body's first build in play allocates nothing.
  Rigidbody2D() { colliders_.reserve(2); }
  ~Rigidbody2D() override;

  // ---- Settings, read at every physics step ------------------------------------
  /// Default Dynamic.
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  /// Multiplier of the world's gravity for this body (default 1).
  float gravityScale = 1;
  /// Linear damping per second, 0 or more (default 0).
  float drag = 0;
  /// Angular damping per second, 0 or more (default 0.05).
  float angularDrag = 0.05f;
  /// The body never turns (default false).
  bool fixedRotation = false;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

  // ---- State ------------------------------------------------------------------------
  /// Linear velocity in world units per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// World position of the body as the physics world knows it: it lags a
  /// transform moved by code until the next physics step. Before the body
  /// exists: the transform's position.
  Vector2 position() const;
  /// Rotation about z in degrees as the physics world knows it.
  float rotation() const;
  /// Moves the body (and its transform) there at once, keeping its velocity:
  /// a teleport, seen by casts and queries right away.
  void SetPosition(Vector2 position);
  /// Turns the body (and its transform) to `degrees` at once.
  void SetRotation(float degrees);
  /// Moves the body to `position` during the next physics step, sweeping
  /// through it so contacts happen (meant for kinematic bodies; a static
  /// body is placed there). The latest call before the step wins.
  void MovePosition(Vector2 position);

  /// Switched off, the body neither moves nor collides nor reports contacts (default on).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  /// Mass in kilograms. Default: from the colliders' area and density
  /// (density 1); 1 for a body without colliders; 0 for non-dynamic bodies.
  float mass() const;
  /// Fixes the mass (the rotational inertia scales with it); a value of 0
  /// or less returns to the mass from density.
  void SetMass(float mass);

  /// Adds a force (one step) or an impulse (at once) at the centre of mass.
  /// Wakes the body. Ignored by non-dynamic bodies.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

  /// Casts every collider of this body along `direction` over `distance`
  /// world units and fills `results` (cleared first; no allocation when it
  /// has the capacity) with the colliders of other bodies that the filter
  /// admits, nearest first, one hit per collider. Colliders that already
  /// overlap this body at the start are not reported. Returns the count.
  /// Uses the bodies' positions as the physics world knows them.
  int Cast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results, float distance);

  /// The colliders currently built on this body.
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ReserveRoom() override;

 private:
  friend class Physics2D;
  friend class Collider2D;

  Physics2D* physics_ = nullptr;
  Physics2D* roomIn_ = nullptr;  // the system that made room for this body
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  int activeSlot_ = -1;
  bool queued_ = false;

  bool simulated_ = true;
  float massOverride_ = 0;

  // Applied when the body is created.
  Vector2 pendingVelocity_{0, 0};
  float pendingAngularVelocity_ = 0;

  bool hasMoveTarget_ = false;
  Vector2 moveTarget_{0, 0};
  Vector2 velocityBeforeMove_{0, 0};
  bool moving_ = false;

  RigidbodyType2D builtType_ = RigidbodyType2D::Dynamic;
  bool builtFixedRotation_ = false;
  // As given to the body (drags before clamping, so a change always shows).
  float builtGravityScale_ = 1, builtDrag_ = 0, builtAngularDrag_ = 0;
  // The transform as last pushed to or written from the body.
  Vector3 pushedPosition_{0, 0, 0};
  Quaternion pushedRotation_{1, 0, 0, 0};
  // The body's angle (radians) when the transform's rotation was last
  // matched to it; NaN once the angle was pushed from the transform.
  float writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
  // Whether the body was awake at the last write-back.
  bool awakeAtWriteBack_ = false;
};

}  // namespace updraft
