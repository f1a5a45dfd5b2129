// Bodies: a Box2D body per Rigidbody2D, created at once, enabled with its
// object and kept in step with the component's settings and transform.
#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

void Physics2D::RegisterBody(Rigidbody2D& rb) {
  bodies_.Add(rb);
  EnsureBody(rb);
  RefreshBodyEnabled(rb);
}

void Physics2D::UnregisterBody(Rigidbody2D& rb) {
  bodies_.Remove(rb);
  if (rb.body_) RefreshBodyEnabled(rb);
}

void Physics2D::EnsureBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  if (locked()) {
    DeferBody(rb);
    return;
  }
  Transform& t = rb.transform();
  Vector3 p = t.position();
  float angle = t.eulerZ();
  b2BodyDef def;
  def.type = ToB2(rb.bodyType);
  def.position = b2Vec2(p.x, p.y);
  def.angle = angle * kDegToRad;
  def.linearVelocity = ToB2(rb.pendingVelocity_);
  def.angularVelocity = rb.pendingAngularVelocity_ * kDegToRad;
  def.linearDamping = std::max(0.0f, rb.drag);
  def.angularDamping = std::max(0.0f, rb.angularDrag);
  def.fixedRotation = rb.fixedRotation;
  def.gravityScale = rb.gravityScale;
  def.enabled = false;  // RefreshBodyEnabled decides
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.builtType_ = rb.bodyType;
  rb.builtFixedRotation_ = rb.fixedRotation;
  rb.builtGravityScale_ = rb.gravityScale;
  rb.builtDrag_ = rb.drag;
  rb.builtAngularDrag_ = rb.angularDrag;
  rb.pushedPosition_ = p;
  rb.pushedRotation_ = t.rotation();

  // Colliders below that were built before this body existed move onto it.
  // The list is kept between calls (swapped out, as building may come back here).
  std::vector<Collider2D*> below;
  below.swap(scratchColliders_);
  below.clear();
  rb.gameObject().GetComponentsInChildren<Collider2D>(below, false);
  for (Collider2D* c : below)
    if (c->physics_ == this && c->activeSlot_ >= 0 && !c->queued_) RefreshCollider(*c);
  below.clear();
  if (below.capacity() > scratchColliders_.capacity()) below.swap(scratchColliders_);
  ApplyMass(rb);
}

void Physics2D::RefreshBodyEnabled(Rigidbody2D& rb) {
  if (!rb.body_) return;
  if (locked()) {
    DeferBody(rb);
    return;
  }
  bool desired = rb.activeSlot_ >= 0 && rb.simulated_;
  b2Body* body = rb.body_;
  if (body->IsEnabled() == desired) return;
  if (desired) {
    // Parked shapes of colliders that do not come back with the body go now.
    for (std::size_t i = rb.colliders_.size(); i-- > 0;) {
      Collider2D* c = rb.colliders_[i];
      if (c->activeSlot_ < 0 && !(c->enabled() && c->gameObject().activeInHierarchy())) DestroyFixtures(*c);
    }
    // Back where the transform is now.
    Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = t.eulerZ();
    body->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
    rb.pushedPosition_ = p;
    rb.pushedRotation_ = t.rotation();
    rb.writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
  }
  body->SetEnabled(desired);
  if (desired) body->SetAwake(true);
}

void Physics2D::DestroyBody(Rigidbody2D& rb) {
  if (rb.activeSlot_ >= 0) UnregisterBody(rb);
  if (rb.queued_) {
    deferredBodies_.erase(std::remove(deferredBodies_.begin(), deferredBodies_.end(), &rb), deferredBodies_.end());
    rb.queued_ = false;
  }
  if (!rb.body_) return;
  std::vector<Collider2D*> orphans;
  orphans.swap(rb.colliders_);
  // Box2D ends the touching contacts (our listener records the exits) and
  // frees the fixtures with the body.
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  for (Collider2D* c : orphans) {
    c->fixtures_.clear();
    c->boundBody_ = nullptr;
    c->parked_ = false;
  }
  // A collider that outlives its body becomes static (or joins a body above).
  for (Collider2D* c : orphans)
    if (c->activeSlot_ >= 0) RefreshCollider(*c);
}

void Physics2D::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.body_;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  if (rb.massOverride_ <= 0) return;
  b2MassData md;
  body->GetMassData(&md);
  float ratio = md.mass > 0 ? rb.massOverride_ / md.mass : 0;
  md.I *= ratio;
  md.mass = rb.massOverride_;
  body->SetMassData(&md);
}

void Physics2D::SyncBody(Rigidbody2D& rb, float dt) {
  b2Body* body = rb.body_;
  if (!body) return;
  if (rb.bodyType != rb.builtType_) {
    body->SetType(ToB2(rb.bodyType));
    rb.builtType_ = rb.bodyType;
    ApplyMass(rb);
  }
  if (rb.fixedRotation != rb.builtFixedRotation_) {
    body->SetFixedRotation(rb.fixedRotation);
    rb.builtFixedRotation_ = rb.fixedRotation;
    ApplyMass(rb);
  }
  // Settings go to the body only when they changed: the Box2D body stays
  // untouched until its step.
  if (rb.gravityScale != rb.builtGravityScale_) {
    body->SetGravityScale(rb.gravityScale);
    rb.builtGravityScale_ = rb.gravityScale;
  }
  if (rb.drag != rb.builtDrag_) {
    body->SetLinearDamping(std::max(0.0f, rb.drag));
    rb.builtDrag_ = rb.drag;
  }
  if (rb.angularDrag != rb.builtAngularDrag_) {
    body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
    rb.builtAngularDrag_ = rb.angularDrag;
  }
  if (!rb.simulated_) return;  // listed bodies are enabled unless not simulated

  // Moved or turned by code since the last push or write-back. The angle is
  // compared as before (a rotation with the same angle is no turn), but only
  // once the rotation differs, which spares an atan2 per body and step.
  Transform& t = rb.transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  const bool turned = q != rb.pushedRotation_ && t.eulerZ() != AngleZ(rb.pushedRotation_);
  if (p != rb.pushedPosition_ || turned) {
    body->SetTransform(b2Vec2(p.x, p.y), t.eulerZ() * kDegToRad);
    body->SetAwake(true);
    rb.pushedPosition_ = p;
    rb.pushedRotation_ = q;
    rb.writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
  }
  if (rb.hasMoveTarget_) {
    rb.hasMoveTarget_ = false;
    if (body->GetType() == b2_staticBody) {
      body->SetTransform(ToB2(rb.moveTarget_), body->GetAngle());
    } else if (dt > 0) {
      rb.velocityBeforeMove_ = FromB2(body->GetLinearVelocity());
      body->SetLinearVelocity(ToB2((rb.moveTarget_ - FromB2(body->GetPosition())) / dt));
      body->SetAwake(true);
      rb.moving_ = true;
    }
  }
}

}  // namespace updraft
