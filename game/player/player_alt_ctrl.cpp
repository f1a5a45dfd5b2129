/*
 * Walks, crouches and jumps a physics body. FixedUpdate refreshes m_Grounded from a circle around
 * the feet marker, and Move reads it to decide whether steering and jumping are allowed. Crouching
 * is remembered between calls so that its event fires on changes only.
 */
#include "game/player/player_alt_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/math/smooth_damp.h"

namespace updraft {

void PlayerALTCtrl::Awake() {
  m_Rigidbody2D = GetComponent<Rigidbody2D>();
  overlaps_.reserve(16);
}

void PlayerALTCtrl::FixedUpdate() {
  const bool wasGrounded = m_Grounded;
  m_Grounded = false;
  // Without a feet marker m_Grounded stays false: Move then never jumps and steers only with
  // m_AirControl.
  GameObject* check = m_GroundCheck.Get();
  if (!check) return;
  const Vector3 p = check->transform().position();
  Physics2D::Of(world()).OverlapCircleAll({p.x, p.y}, k_GroundedRadius, m_WhatIsGround, overlaps_);
  for (Collider2D* c : overlaps_) {
    if (&c->gameObject() == &gameObject()) continue;
    m_Grounded = true;
    if (!wasGrounded) OnLandEvent.Invoke();
  }
}

void PlayerALTCtrl::Move(float move, bool crouch, bool jump) {
  if (!crouch) {
    if (GameObject* ceiling = m_CeilingCheck.Get()) {
      const Vector3 p = ceiling->transform().position();
      // A roof within reach of the head marker overrides the wish to stand, so the character
      // cannot rise into it.
      if (Physics2D::Of(world()).OverlapCircle({p.x, p.y}, k_CeilingRadius, m_WhatIsGround)) crouch = true;
    }
  }
  Rigidbody2D* body = m_Rigidbody2D.Get();
  if (m_Grounded || m_AirControl) {
    if (crouch) {
      if (!m_wasCrouching) {
        m_wasCrouching = true;
        OnCrouchEvent.Invoke(true);
      }
      // With the default factor, a move of 2 becomes 0.72 and the target speed 7.2 instead of 20.
      move *= m_CrouchSpeed;
      if (Collider2D* c = m_CrouchDisableCollider.Get()) c->SetEnabled(false);
    } else {
      if (Collider2D* c = m_CrouchDisableCollider.Get()) c->SetEnabled(true);
      if (m_wasCrouching) {
        m_wasCrouching = false;
        OnCrouchEvent.Invoke(false);
      }
    }
    if (body) {
      const Vector2 v = body->velocity();
      // The vertical target equals the current vertical speed, so only the horizontal speed is
      // smoothed.
      const Vector3 next = SmoothDamp(Vector3(v.x, v.y, 0), Vector3(move * 10.0f, v.y, 0), m_Velocity, m_MovementSmoothing,
                                      world().time().deltaTime());
      body->SetVelocity({next.x, next.y});
    }
    if ((move > 0 && !m_FacingRight) || (move < 0 && m_FacingRight)) Flip();
  }
  if (m_Grounded && jump) {
    // Cleared at once so that a second call before the next ground check cannot add the force
    // again.
    m_Grounded = false;
    if (body) body->AddForce({0, m_JumpForce});
  }
}

void PlayerALTCtrl::Flip() {
  m_FacingRight = !m_FacingRight;
  Vector3 scale = transform().localScale();
  scale.x *= -1;
  transform().SetLocalScale(scale);
}

}  // namespace updraft
