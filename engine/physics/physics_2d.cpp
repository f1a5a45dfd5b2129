#include "engine/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box2d_warm_up.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

namespace {
namespace FILE_LOCAL {

constexpr std::size_t kPrefetchAhead = 4;

template <class List>
void Prefetch(const List& list, std::size_t at) {
  if (at < list.size()) __builtin_prefetch(list[at]);
}

// The rotation about z whose sine and cosine Box2D has already computed for
// the body: the half angle's come from them by square roots, with no
// trigonometry. Each of the two is taken from the larger one for accuracy;
// the angle lands in (-180, 180] degrees, a turn being a turn.
Quaternion HalfAngleRotation(const b2Rot& r) {
  float w, z;
  if (r.c >= 0) {
    w = std::sqrt((1 + r.c) * 0.5f);
    z = r.s / (2 * w);
  } else {
    z = std::sqrt((1 - r.c) * 0.5f);
    if (r.s < 0) z = -z;
    w = r.s / (2 * z);
  }
  return Quaternion(w, 0, 0, z);
}

}  // namespace FILE_LOCAL
}  // namespace

// ---- The system ----------------------------------------------------------------------

int& Physics2D::BodySlot::operator()(Rigidbody2D& rb) const { return rb.activeSlot_; }
int& Physics2D::ColliderSlot::operator()(Collider2D& c) const { return c.activeSlot_; }

Physics2D& Physics2D::Of(World& world) {
  return world.GetOrAddSystem<Physics2D>();
}

Physics2D::Physics2D()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), callbacks_(std::make_unique<Callbacks>(*this)) {
  WarmUpBlockAllocator(*world_);
  // Room for more proxies than a level enables at once: a pooled object
  // enabled in play finds it.
  world_->ReserveProxies(512);
  world_->SetGravity(ToB2(gravity_));
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  for (auto& m : collisionMask_) m = 0xFFFFFFFFu;
  events_.reserve(64);
  dispatching_.reserve(64);
  contacts_.reserve(64);
  pairs_.reserve(64);
  receivers_.reserve(16);
  scratchFixtures_.reserve(32);
}

Physics2D::~Physics2D() {
  // Components normally leave before the system (the world destroys objects
  // first); any still here must not touch the dead world.
  for (Rigidbody2D* rb : bodies_) rb->physics_ = nullptr;
  for (Collider2D* c : colliders_) c->physics_ = nullptr;
  world_->SetContactListener(nullptr);
}

bool Physics2D::locked() const { return world_->IsLocked(); }

int Physics2D::bodyCount() const { return world_->GetBodyCount(); }

void Physics2D::SetGravity(Vector2 gravity) {
  if (gravity == gravity_) return;
  gravity_ = gravity;
  world_->SetGravity(ToB2(gravity));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody && b->IsEnabled()) b->SetAwake(true);
}

// ---- Deferral --------------------------------------------------------------------------

void Physics2D::DeferBody(Rigidbody2D& rb) {
  if (rb.queued_) return;
  rb.queued_ = true;
  deferredBodies_.push_back(&rb);
}

void Physics2D::DeferCollider(Collider2D& c) {
  if (c.queued_) return;
  c.queued_ = true;
  deferredColliders_.push_back(&c);
}

void Physics2D::ApplyDeferred() {
  if (locked()) return;
  // Building may queue more (a body created for a collider); loop until quiet.
  while (!deferredBodies_.empty() || !deferredColliders_.empty()) {
    // The two lists trade places, so neither loses its capacity.
    std::vector<Rigidbody2D*> bodies;
    bodies.swap(applyingBodies_);
    bodies.swap(deferredBodies_);
    for (Rigidbody2D* rb : bodies) {
      rb->queued_ = false;
      EnsureBody(*rb);
      RefreshBodyEnabled(*rb);
    }
    bodies.clear();
    applyingBodies_.swap(bodies);
    for (std::size_t i = 0; i < deferredColliders_.size(); ++i) {
      Collider2D* c = deferredColliders_[i];
      c->queued_ = false;
      RefreshCollider(*c);
    }
    deferredColliders_.clear();
  }
}

// ---- Room ---------------------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {
template <class T>
void MakeRoom(std::vector<T>& list, std::size_t n) {
  if (list.capacity() < n) list.reserve(std::max(n, 2 * list.capacity()));
}
}  // namespace FILE_LOCAL
}  // namespace

void Physics2D::MakeRoomForBody(int change) {
  madeBodies_ = static_cast<std::size_t>(static_cast<long>(madeBodies_) + change);
  if (change <= 0) return;
  bodies_.MakeRoom(madeBodies_);
  FILE_LOCAL::MakeRoom(deferredBodies_, madeBodies_);
  FILE_LOCAL::MakeRoom(applyingBodies_, madeBodies_);
}

void Physics2D::MakeRoomForCollider(int change) {
  madeColliders_ = static_cast<std::size_t>(static_cast<long>(madeColliders_) + change);
  if (change <= 0) return;
  colliders_.MakeRoom(madeColliders_);
  FILE_LOCAL::MakeRoom(deferredColliders_, madeColliders_);
}

// ---- The step ------------------------------------------------------------------------------

void Physics2D::PhysicsStep(World&, float stepSeconds) {
  stepSeconds_ = stepSeconds;
  ApplyDeferred();
  if (refilterAll_) RefilterAll();
  // These walks are bound by memory (a thousand objects spread over the
  // heap): fetching a few ahead hides most of it.
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    FILE_LOCAL::Prefetch(bodies_, i + FILE_LOCAL::kPrefetchAhead);
    SyncBody(*bodies_[i], stepSeconds);
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    FILE_LOCAL::Prefetch(colliders_, i + FILE_LOCAL::kPrefetchAhead);
    SyncCollider(*colliders_[i]);
  }

  world_->Step(stepSeconds, velocityIterations, positionIterations);

  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    FILE_LOCAL::Prefetch(bodies_, i + FILE_LOCAL::kPrefetchAhead);
    // The object fetched earlier is here by now: fetch what it points to.
    if (i + 2 < bodies_.size()) {
      const Rigidbody2D* soon = bodies_[i + 2];
      __builtin_prefetch(&soon->transform());
      __builtin_prefetch(soon->body_);
    }
    Rigidbody2D* rb = bodies_[i];
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    bool moved = rb->moving_;
    if (rb->moving_) {
      body->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
      rb->moving_ = false;
    }
    // A body that fell asleep in this step still moved in it.
    const bool awake = body->IsAwake();
    const bool fellAsleep = rb->awakeAtWriteBack_ && !awake;
    rb->awakeAtWriteBack_ = awake;
    if (!awake && !moved && !fellAsleep) continue;
    Transform& t = rb->transform();
    const bool root = t.parent() == nullptr;
    const b2Vec2 p = body->GetPosition();
    const Vector3 current = t.position();
    if (current.x != p.x || current.y != p.y) {
      const Vector3 placed{p.x, p.y, current.z};
      t.SetPosition(placed);
      rb->pushedPosition_ = root ? placed : t.position();
    }
    // Only a body that turned since its rotation was last matched pays for
    // a new rotation; most never turn. Just after a push the transform
    // keeps its own rotation unless the body's differs by more than noise.
    const float radians = body->GetAngle();
    if (radians == rb->writtenAngle_) continue;
    bool set = true;
    if (std::isnan(rb->writtenAngle_)) {
      float wrapped = std::fmod(radians / kDegToRad, 360.0f);
      if (wrapped < 0) wrapped += 360.0f;
      const float diff = std::fabs(wrapped - t.eulerZ());
      set = std::min(diff, 360.0f - diff) > 1e-4f;
    }
    if (set) {
      const Quaternion q = FILE_LOCAL::HalfAngleRotation(body->GetTransform().q);
      t.SetRotation(q);
      rb->pushedRotation_ = root ? q : t.rotation();
    } else {
      rb->pushedRotation_ = t.rotation();
    }
    rb->writtenAngle_ = radians;
  }

  Dispatch();
}

}  // namespace updraft
