#pragma once
// PlayerALTCtrl: a walking controller with a ground check, crouching and a
// jump, driven by PlayerMovement. The game carries it beside the jump
// controller; nothing in the game's flow uses it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/player/bool_event.h"
#include "game/player/void_event.h"

namespace updraft {

class Collider2D;
class GameObject;
class Rigidbody2D;

class PlayerALTCtrl : public Behaviour {
 public:
  /// Upward force of a jump, newtons (one physics step).
  float m_JumpForce = 400;
  /// Factor on the move while crouching.
  float m_CrouchSpeed = 0.36f;
  /// Smoothing time of velocity changes, seconds.
  float m_MovementSmoothing = 3;
  /// May be steered while not grounded.
  bool m_AirControl = false;
  /// Layers that count as ground and as ceiling (bit n = layer n). Setting.
  int m_WhatIsGround = 0;
  /// Marker objects under the feet and over the head. Settings; an empty one finds nothing.
  Ref<GameObject> m_GroundCheck;
  Ref<GameObject> m_CeilingCheck;
  /// Switched off while crouching; may be empty. Setting.
  Ref<Collider2D> m_CrouchDisableCollider;
  static constexpr float k_GroundedRadius = 0.2f;
  /// Ground was found in the last physics step.
  bool m_Grounded = false;
  static constexpr float k_CeilingRadius = 0.2f;
  /// The object's own body. Set-up.
  Ref<Rigidbody2D> m_Rigidbody2D;
  bool m_FacingRight = true;
  /// The smoothing's carried velocity.
  Vector3 m_Velocity{0, 0, 0};
  /// Raised on landing, once per ground collider found in that step.
  VoidEvent OnLandEvent;
  /// Raised with true when a crouch starts and false when it ends.
  BoolEvent OnCrouchEvent;
  bool m_wasCrouching = false;

  /// One step of walking: `move` is a signed horizontal amount (the target
  /// speed is move × 10 units/s), `crouch` and `jump` the driver's wishes.
  /// Call it in the physics step.
  void Move(float move, bool crouch, bool jump);

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Flip();

  std::vector<Collider2D*> overlaps_;
};

}  // namespace updraft
