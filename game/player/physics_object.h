#pragma once
// PhysicsObject: a kinematic body that walks over the ground by casting its
// shape: gravity (stronger once it no longer rises fast), a wanted horizontal
// velocity that ComputeVelocity fills every frame, and moves that stop a
// shell's width short of what they hit, sliding along slopes.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/physics/contact_filter_2d.h"

namespace updraft {

class Rigidbody2D;

class PhysicsObject : public Behaviour {
 public:
  static constexpr int kHitBufferSize = 16;
  /// Moves no longer than this are applied without a cast, world units.
  static constexpr float minMoveDistance = 0.001f;
  /// Gap kept between the body and what it hits, world units.
  static constexpr float shellRadius = 0.01f;

  /// A hit whose normal has a y above this counts as ground.
  float minGroundNormalY = 0.65f;
  /// Factor on the world's gravity.
  float gravityModifier = 1;
  /// Wanted horizontal velocity (x used), reset to zero every frame before ComputeVelocity.
  Vector2 targetVelocity{0, 0};
  /// Ground was met in the last physics step.
  bool grounded = false;
  /// Normal of the last ground met by a vertical move.
  Vector2 groundNormal{0, 0};
  /// The body moved (meant to be kinematic); taken when enabled.
  Ref<Rigidbody2D> rb2d;
  /// The body's own velocity, world units per second.
  Vector2 velocity{0, 0};
  /// What the casts hit: no triggers; the layers the object's layer collides with.
  ContactFilter2D contactFilter;
  /// Results of one cast (capacity kHitBufferSize) and the hits of the current move (at most kHitBufferSize).
  std::vector<RaycastHit2D> hitBuffer;
  std::vector<RaycastHit2D> hitBufferList;

  PhysicsObject();

 protected:
  /// Fills targetVelocity; called every frame. The base version does nothing.
  virtual void ComputeVelocity() {}

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Movement(Vector2 move, bool yMovement);
};

}  // namespace updraft
