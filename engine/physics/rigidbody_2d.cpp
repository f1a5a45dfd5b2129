/*
 * Connects a component to the Box2D body that Physics2D manages for it. Enabling registers the
 * component, disabling unregisters it, and destruction gives up the body. State getters prefer the
 * live body and otherwise fall back to stored values or the transform. Placement setters move the
 * transform first, then the body if the world is not locked.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"

namespace updraft {

using namespace physics_internal;

// OnDestroy clears physics_, so the body is not destroyed twice; roomIn_ is a separate pointer so
// the reserved room is still given back afterwards.
Rigidbody2D::~Rigidbody2D() {
  if (physics_) physics_->DestroyBody(*this);
  if (roomIn_) roomIn_->MakeRoomForBody(-1);
}

void Rigidbody2D::ReserveRoom() {
  // Counts this body once however often it is called, matching the single -1 in the destructor.
  if (roomIn_) return;
  roomIn_ = &Physics2D::Of(world());
  roomIn_->MakeRoomForBody(1);
}

void Rigidbody2D::OnEnable() {
  physics_ = &Physics2D::Of(world());
  physics_->RegisterBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->UnregisterBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (physics_) physics_->DestroyBody(*this);
  physics_ = nullptr;
}

Vector2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  // Stored even without a body, so velocity() can return it.
  pendingVelocity_ = v;
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / kDegToRad : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  pendingAngularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
  if (body_) return FromB2(body_->GetPosition());
  Vector3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (body_) return body_->GetAngle() / kDegToRad;
  return transform().eulerZ();
}

void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  Vector3 current = t.position();
  t.SetPosition({p.x, p.y, current.z});
  if (!body_ || !physics_) return;
  if (physics_->locked()) return;  // the moved transform reaches the body at the next step
  body_->SetTransform(ToB2(p), body_->GetAngle());
  body_->SetAwake(true);
  // Read back from the transform so z is included. The locked path skips this, leaving the last
  // pushed placement unchanged.
  pushedPosition_ = t.position();
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  t.SetRotation(RotationZ(degrees));
  if (!body_ || !physics_) return;
  if (physics_->locked()) return;
  body_->SetTransform(body_->GetPosition(), degrees * kDegToRad);
  body_->SetAwake(true);
  pushedRotation_ = t.rotation();
  // NaN equals no angle, so an equality test can't mistake the old written angle for a match.
  writtenAngle_ = std::numeric_limits<float>::quiet_NaN();
}

void Rigidbody2D::MovePosition(Vector2 p) {
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated_ == simulated) return;
  simulated_ = simulated;
  if (physics_) physics_->RefreshBodyEnabled(*this);
}

float Rigidbody2D::mass() const {
  if (physics_) physics_->ApplyDeferred();  // colliders added since the last step count
  if (body_) return body_->GetMass();
  return massOverride_ > 0 ? massOverride_ : 1.0f;
}

void Rigidbody2D::SetMass(float m) {
  // An input of -2 becomes 0, which mass() treats as no override.
  massOverride_ = m > 0 ? m : 0;
  if (physics_) physics_->ApplyMass(*this);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Unlike a velocity, a force given before the body exists is dropped, not stored.
  if (!body_) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    body_->ApplyForceToCenter(ToB2(force), true);
}

int Rigidbody2D::Cast(Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                      float distance) {
  if (!physics_) {
    // Cleared here too, so hits from an earlier call don't survive a cast without physics.
    results.clear();
    return 0;
  }
  return physics_->CastBody(*this, direction, filter, results, distance);
}

}  // namespace updraft
