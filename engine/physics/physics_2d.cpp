#include "engine/physics/physics_2d.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/portable_math.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

static_assert(updraft::kMinShapeExtent == b2_linearSlop, "kMinShapeExtent is the physics' own tolerance");

namespace updraft {

using namespace physics_internal;

// ---- Records ---------------------------------------------------------------------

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

namespace {
namespace FILE_LOCAL {

constexpr std::size_t kPrefetchAhead = 4;

template <class List>
void Prefetch(const List& list, std::size_t at) {
  if (at < list.size()) __builtin_prefetch(list[at]);
}

bool HandleBefore(Handle x, Handle y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}

}  // namespace FILE_LOCAL
}  // namespace

// ---- Box2D callbacks: they only record ----------------------------------------------

class Physics2D::Callbacks : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Callbacks(Physics2D& physics) : p_(physics) {}

  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return false;
    return p_.Collides(a->builtLayer_, b->builtLayer_);
  }

  void BeginContact(b2Contact* contact) override {
    p_.contacts_.push_back({contact, false});
    bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (sensor || !IsOneWay(contact)) Report(p_.contacts_.back());
  }

  void EndContact(b2Contact* contact) override {
    auto& records = p_.contacts_;
    for (std::size_t i = records.size(); i-- > 0;) {
      if (records[i].contact != contact) continue;
      if (records[i].reported) Unreport(contact);
      records[i] = records.back();
      records.pop_back();
      return;
    }
  }

  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (!IsOneWay(contact)) return;
    if (!OneWayAllows(contact)) {
      contact->SetEnabled(false);  // for this step only; decided again next step
      return;
    }
    for (ContactRecord& r : p_.contacts_)
      if (r.contact == contact) {
        if (!r.reported) Report(r);
        return;
      }
  }

 private:
  static bool IsOneWay(b2Contact* contact) {
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return false;
    return ColliderOf(fa)->oneWayPlatform || ColliderOf(fb)->oneWayPlatform;
  }

  // A body may touch a one-way platform only when it is not moving up
  // relative to it and its bottom is not below the platform's top: so it
  // passes up through from below, slides through the sides, and lands from
  // above. The tolerance admits the resting overlap Box2D keeps and what the
  // last step's fall could sink into the platform.
  bool OneWayAllows(b2Contact* contact) const {
    b2Fixture* pf = contact->GetFixtureA();
    b2Fixture* of = contact->GetFixtureB();
    if (!ColliderOf(pf)->oneWayPlatform) std::swap(pf, of);
    const Collider2D* platform = ColliderOf(pf);
    b2Body* pb = pf->GetBody();
    b2Body* ob = of->GetBody();
    b2Vec2 up = b2Mul(pb->GetTransform().q, ToB2(platform->localUp_));

    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : ob->GetWorldCenter();
    float rising = b2Dot(ob->GetLinearVelocityFromWorldPoint(at) - pb->GetLinearVelocityFromWorldPoint(at), up);
    constexpr float kRisingSpeed = 0.01f;
    if (rising > kRisingSpeed) return false;

    float top = Extent(pf, up, true);
    float bottom = Extent(of, up, false);
    float tolerance = 4 * b2_linearSlop + 0.5f * std::max(0.0f, -rising) * p_.stepSeconds_;
    return bottom >= top - tolerance;
  }

  // The largest (or smallest) projection of the fixture's shape on `dir`.
  static float Extent(const b2Fixture* f, b2Vec2 dir, bool largest) {
    float best = largest ? -b2_maxFloat : b2_maxFloat;
    auto take = [&](b2Vec2 world, float radius) {
      float v = b2Dot(world, dir);
      best = largest ? std::max(best, v + radius) : std::min(best, v - radius);
    };
    if (!ForEachShapePoint(f, take)) take(b2Mul(f->GetBody()->GetTransform(), b2Vec2(0, 0)), 0);
    return best;
  }

  PairRecord* FindPair(Handle a, Handle b) {
    for (PairRecord& p : p_.pairs_)
      if (p.a == a && p.b == b) return &p;
    return nullptr;
  }

  void Report(ContactRecord& record) {
    record.reported = true;
    b2Contact* contact = record.contact;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    bool swapped = FILE_LOCAL::HandleBefore(b->handle(), a->handle());
    if (swapped) {
      std::swap(a, b);
      std::swap(fa, fb);
    }
    // Another piece of the pair already touches, or the pair parted earlier
    // in this step (its exit not yet out): no new enter.
    bool trigger = fa->IsSensor() || fb->IsSensor();
    if (PairRecord* pair = FindPair(a->handle(), b->handle())) {
      if (pair->trigger == trigger || pair->count > 0) {
        ++pair->count;
        return;
      }
      // Rebuilt as (or from) a trigger within the step: the old kind of
      // contact ends and the new one begins.
      PendingEvent exit;
      exit.kind = pair->trigger ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
      exit.a = pair->a;
      exit.b = pair->b;
      exit.relativeVelocity = pair->exitVelocity;
      p_.events_.push_back(exit);
      *pair = p_.pairs_.back();
      p_.pairs_.pop_back();
    }
    p_.pairs_.push_back({a->handle(), b->handle(), 1, trigger, {0, 0}});

    PendingEvent e;
    e.kind = trigger ? PendingEvent::Kind::TriggerEnter : PendingEvent::Kind::CollisionEnter;
    e.a = a->handle();
    e.b = b->handle();
    b2Vec2 at = fa->GetBody()->GetWorldCenter();
    if (!trigger) {
      const b2Manifold* m = contact->GetManifold();
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      e.pointCount = std::min<int>(m->pointCount, Collision2D::kMaxContacts);
      b2Vec2 normal = swapped ? -wm.normal : wm.normal;
      e.normal = FromB2(normal);
      for (int i = 0; i < e.pointCount; ++i) {
        e.points[i] = FromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
      }
      if (e.pointCount > 0) at = wm.points[0];
    }
    e.relativeVelocity =
        FromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at) - fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
    p_.events_.push_back(e);
  }

  void Unreport(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (FILE_LOCAL::HandleBefore(b->handle(), a->handle())) {
      std::swap(a, b);
      std::swap(fa, fb);
    }
    PairRecord* pair = FindPair(a->handle(), b->handle());
    if (!pair || --pair->count > 0) return;
    // The exit goes out after the step, unless another piece touches again
    // within it (a body rolling from one edge segment onto the next).
    pair->exitVelocity = FromB2(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
  }

  Physics2D& p_;
};

// ---- Shapes ----------------------------------------------------------------------

Matrix4 physics_internal::LocalMatrix(const Transform& t) {
  Matrix4 m = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

// Turns a collider's local shapes into fixtures on `body`, through the
// collider-to-body affine. Box2D asserts on degenerate polygons, so they are
// checked here and refused with a reason instead.
class Physics2D::ShapeBuilder : public ColliderShapeSink {
 public:
  ShapeBuilder(Collider2D& collider, b2Body* body, const float* affine)
      : collider_(collider), body_(body), a_(affine) {}

  std::string failure;

  void AddCircle(Vector2 center, float radius) override {
    if (!(radius > 0)) return Fail("circle radius must be above 0");
    float sx = mathf::Hypot(a_[0], a_[1]), sy = mathf::Hypot(a_[2], a_[3]);
    float r = radius * std::max(sx, sy);
    if (!(r > b2_linearSlop) || !std::isfinite(r)) return Fail("circle is scaled to nothing");
    b2CircleShape shape;
    shape.m_p = Apply(center);
    shape.m_radius = r;
    Create(shape);
  }

  void AddPolygon(const Vector2* points, int count) override {
    if (count < 3 || count > b2_maxPolygonVertices) return Fail("a polygon piece needs 3 to 8 points");
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
      v[i] = Apply(points[i]);
      if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return Fail("polygon point is not a number");
    }
    for (int i = 0; i < count; ++i)
      for (int j = i + 1; j < count; ++j)
        if (b2DistanceSquared(v[i], v[j]) < b2_linearSlop * b2_linearSlop)
          return Fail("polygon points lie closer than " + std::to_string(b2_linearSlop) + " (after scale)");
    float area = 0;
    for (int i = 0; i < count; ++i) area += b2Cross(v[i], v[(i + 1) % count]);
    if (!(std::fabs(area) * 0.5f > 1e-5f)) return Fail("polygon has no area (after scale)");
    b2PolygonShape shape;
    shape.Set(v, count);
    Create(shape);
  }

  void AddEdge(Vector2 before, Vector2 a, Vector2 b, Vector2 after) override {
    b2Vec2 v0 = Apply(before), va = Apply(a), vb = Apply(b), v3 = Apply(after);
    if (!std::isfinite(v0.x + v0.y + va.x + va.y + vb.x + vb.y + v3.x + v3.y))
      return Fail("edge point is not a number");
    if (b2DistanceSquared(va, vb) < b2_linearSlop * b2_linearSlop) return;
    // Box2D smooths joints only for one-sided edges: two back to back make a
    // two-sided line without ghost bumps where segments meet.
    b2EdgeShape front, back;
    front.SetOneSided(v0, va, vb, v3);
    back.SetOneSided(v3, vb, va, v0);
    Create(front);
    Create(back);
  }

 private:
  b2Vec2 Apply(Vector2 p) const { return {a_[0] * p.x + a_[2] * p.y + a_[4], a_[1] * p.x + a_[3] * p.y + a_[5]}; }

  void Fail(const std::string& why) {
    if (failure.empty()) failure = why;
  }

  void Create(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = std::max(0.0f, collider_.friction);
    def.restitution = std::clamp(collider_.bounciness, 0.0f, 1.0f);
    def.density = std::max(0.0f, collider_.density);
    def.isSensor = collider_.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_->CreateFixture(&def));
  }

  Collider2D& collider_;
  b2Body* body_;
  const float* a_;
};

// ---- The system ----------------------------------------------------------------------

int& Physics2D::BodySlot::operator()(Rigidbody2D& rb) const { return rb.activeSlot_; }
int& Physics2D::ColliderSlot::operator()(Collider2D& c) const { return c.activeSlot_; }

Physics2D& Physics2D::Of(World& world) {
  return world.GetOrAddSystem<Physics2D>();
}

Physics2D::Physics2D()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), callbacks_(std::make_unique<Callbacks>(*this)) {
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

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
               " must be 0 to 31");
    return;
  }
  std::uint32_t bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    collisionMask_[a] &= ~bitB;
    collisionMask_[b] &= ~bitA;
  } else {
    collisionMask_[a] |= bitB;
    collisionMask_[b] |= bitA;
  }
  refilterAll_ = true;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return !Collides(a, b);
}

int Physics2D::GetLayerCollisionMask(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return static_cast<int>(collisionMask_[layer]);
}

void Physics2D::RefilterAll() {
  refilterAll_ = false;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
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

// ---- Bodies ------------------------------------------------------------------------------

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
  body->SetGravityScale(rb.gravityScale);
  body->SetLinearDamping(std::max(0.0f, rb.drag));
  body->SetAngularDamping(std::max(0.0f, rb.angularDrag));
  if (!body->IsEnabled()) return;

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

// ---- Colliders -----------------------------------------------------------------------------

void Physics2D::RegisterCollider(Collider2D& c) {
  colliders_.Add(c);
  // Parked shapes come back, where the transform is then, when a fresh build
  // would happen: before the next step or query.
  DeferCollider(c);
}

void Physics2D::UnregisterCollider(Collider2D& c) {
  colliders_.Remove(c);
  if (locked()) {
    // Not reachable from game code (no hook runs inside a step): the fixtures
    // go before the next step.
    DeferCollider(c);
    return;
  }
  if (CanPark(c)) {
    // Its body goes with it: the shapes stay, out of the world with the body.
    if (c.queued_) {
      deferredColliders_.erase(std::remove(deferredColliders_.begin(), deferredColliders_.end(), &c),
                               deferredColliders_.end());
      c.queued_ = false;
    }
    if (c.ownBody_) c.ownBody_->SetEnabled(false);
    c.parked_ = true;
    return;
  }
  DestroyFixtures(c);
}

bool Physics2D::CanPark(const Collider2D& c) const {
  // Queued for anything but coming back from a park: the build is due, not kept.
  if (c.queued_ && !c.parked_) return false;
  if (c.fixtures_.empty() || !c.enabled() || c.gameObject().activeInHierarchy()) return false;
  if (c.ownBody_) return true;
  return c.boundBody_ && c.boundBody_->body_ && !c.boundBody_->gameObject().activeInHierarchy();
}

bool Physics2D::Unpark(Collider2D& c) {
  c.parked_ = false;
  if (c.fixtures_.empty()) return false;
  Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
  if (rb != c.boundBody_ || (!rb && !c.ownBody_) || (rb && !rb->body_)) {
    DestroyFixtures(c);
    return false;
  }
  if (c.ownBody_) {
    // Back where the transform is now, as a new body would be.
    Transform& t = c.transform();
    Vector3 p = t.position();
    float angle = t.eulerZ();
    c.ownBody_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
    c.pushedPosition_ = p;
    c.pushedAngle_ = angle;
    c.ownBody_->SetEnabled(true);
  }
  // A field, the layer or a placement changed while parked: the step's sync sees it.
  return true;
}

void Physics2D::RefreshCollider(Collider2D& c) {
  if (locked()) {
    DeferCollider(c);
    return;
  }
  if (c.activeSlot_ < 0) {
    DestroyFixtures(c);
    return;
  }
  if (c.parked_ && Unpark(c)) return;
  Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
  if (rb) {
    EnsureBody(*rb);
    if (!rb->body_) return;  // deferred with it
  }
  BuildCollider(c, rb);
}

void Physics2D::ComputeAffine(const Collider2D& c, const Rigidbody2D* rb, float out[6]) const {
  // Collider-local points into the body's frame: the local placements from the
  // collider's object up to the body's object, then that object's world scale
  // (a body frame carries position and rotation only). Independent of where
  // the body is, so a moving body never looks like a changed shape.
  const Transform* stop = rb ? &rb->transform() : &c.transform();
  Matrix4 chain(1.0f);
  for (const Transform* t = &c.transform(); t && t != stop; t = t->parent()) chain = LocalMatrix(*t) * chain;
  Vector3 s = stop->lossyScale();
  Matrix4 scale(1.0f);
  scale[0][0] = s.x;
  scale[1][1] = s.y;
  scale[2][2] = s.z;
  chain = scale * chain;
  out[0] = chain[0][0];
  out[1] = chain[0][1];
  out[2] = chain[1][0];
  out[3] = chain[1][1];
  out[4] = chain[3][0];
  out[5] = chain[3][1];
}

bool Physics2D::FieldsChanged(const Collider2D& c) {
  return c.isTrigger != c.builtTrigger_ || c.offset != c.builtOffset_ || c.friction != c.builtFriction_ ||
         c.bounciness != c.builtBounciness_ || c.density != c.builtDensity_ || c.ShapeChanged();
}

std::uint64_t Physics2D::ChainKey(const Collider2D& c, const Rigidbody2D* rb) {
  const Transform* stop = rb ? &rb->transform() : &c.transform();
  std::uint64_t key = 1469598103934665603ull;
  for (const Transform* t = &c.transform(); t && t != stop; t = t->parent())
    key = (key ^ (reinterpret_cast<std::uintptr_t>(t) + t->localVersion())) * 1099511628211ull;
  return key;
}

bool Physics2D::ColliderStale(const Collider2D& c, const Rigidbody2D* rb, const float affine[6]) const {
  if (c.boundBody_ != rb) return true;
  if (FieldsChanged(c)) return true;
  for (int i = 0; i < 6; ++i)
    if (std::fabs(affine[i] - c.builtAffine_[i]) > 1e-5f * std::max(1.0f, std::fabs(affine[i]))) return true;
  return false;
}

void Physics2D::BuildCollider(Collider2D& c, Rigidbody2D* rb) {
  DestroyFixtures(c);
  float affine[6];
  ComputeAffine(c, rb, affine);

  b2Body* target = nullptr;
  if (rb) {
    target = rb->body_;
  } else {
    Transform& t = c.transform();
    Vector3 p = t.position();
    float angle = t.eulerZ();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = b2Vec2(p.x, p.y);
    def.angle = angle * kDegToRad;
    c.ownBody_ = world_->CreateBody(&def);
    c.pushedPosition_ = p;
    c.pushedAngle_ = angle;
    target = c.ownBody_;
  }

  c.builtTrigger_ = c.isTrigger;
  c.builtOffset_ = c.offset;
  c.builtFriction_ = c.friction;
  c.builtBounciness_ = c.bounciness;
  c.builtDensity_ = c.density;
  c.builtLayer_ = c.gameObject().layer();
  std::copy(affine, affine + 6, c.builtAffine_);
  c.checkedChain_ = ChainKey(c, rb);
  c.checkedBodyScale_ = (rb ? rb->transform() : c.transform()).lossyScale();
  c.checkedWatch_ = Watch(c, rb);
  c.RememberShape();
  // The platform's up is the local up as a surface normal (inverse transpose),
  // so a mirrored sprite keeps its top.
  {
    float a = affine[0], b = affine[1], cc = affine[2], d = affine[3];
    Vector2 up{-b, a};  // (A^-T (0,1)) up to the determinant's sign
    float det = a * d - b * cc;
    if (det < 0) up = -up;
    float len = std::sqrt(up.x * up.x + up.y * up.y);
    c.localUp_ = len > 0 ? up / len : Vector2{0, 1};
  }

  ShapeBuilder builder(c, target, affine);
  c.EmitShapes(builder);
  if (!builder.failure.empty())
    Log::Error("collider on '" + c.gameObject().name() + "': " + builder.failure);

  if (rb) {
    c.boundBody_ = rb;
    rb->colliders_.push_back(&c);
    ApplyMass(*rb);
  } else if (c.fixtures_.empty()) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
}

void Physics2D::DestroyFixtures(Collider2D& c) {
  if (c.queued_ && c.activeSlot_ < 0 && !c.isActiveAndEnabled()) {
    // Leaving for good (or disabled): it needs no build.
    deferredColliders_.erase(std::remove(deferredColliders_.begin(), deferredColliders_.end(), &c),
                             deferredColliders_.end());
    c.queued_ = false;
  }
  c.parked_ = false;
  if (c.boundBody_) {
    Rigidbody2D* rb = c.boundBody_;
    if (rb->body_)
      for (b2Fixture* f : c.fixtures_) rb->body_->DestroyFixture(f);
    auto& list = rb->colliders_;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    c.boundBody_ = nullptr;
    ApplyMass(*rb);
  }
  if (c.ownBody_) {
    world_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
  }
  c.fixtures_.clear();
}

std::uint64_t Physics2D::Watch(const Collider2D& c, const Rigidbody2D* rb) {
  if (!rb) return 0;
  const Transform* stop = &rb->transform();
  for (const Transform* t = &c.transform(); t && t != stop; t = t->parent()) t->WatchPlacement();
  for (const Transform* t = stop; t; t = t->parent()) t->WatchScale();
  return Transform::watchedChanges();
}

void Physics2D::SyncCollider(Collider2D& c) {
  Rigidbody2D* rb = c.boundBody_;
  // On a body, with no watched transform or layer changed anywhere since the
  // last look, only the collider's own fields can have changed: its
  // transforms, its body and its object stay unread.
  if (rb && !c.ownBody_ && c.checkedWatch_ == Transform::watchedChanges() && !FieldsChanged(c)) return;
  // The affine is recomputed only when a placement on the chain, the body's
  // scale or a field changed, so a deep collider costs what a root one does.
  const std::uint64_t chain = ChainKey(c, rb);
  const Vector3 bodyScale = (rb ? rb->transform() : c.transform()).lossyScale();
  if (chain != c.checkedChain_ || bodyScale != c.checkedBodyScale_ || FieldsChanged(c)) {
    float affine[6];
    ComputeAffine(c, rb, affine);
    if (ColliderStale(c, rb, affine)) {
      BuildCollider(c, rb);
      return;
    }
    c.checkedChain_ = chain;
    c.checkedBodyScale_ = bodyScale;
  }
  int layer = c.gameObject().layer();
  if (layer != c.builtLayer_) {
    c.builtLayer_ = layer;
    for (b2Fixture* f : c.fixtures_) f->Refilter();
  }
  c.checkedWatch_ = Watch(c, rb);
  if (c.ownBody_) {
    Transform& t = c.transform();
    Vector3 p = t.position();
    float angle = t.eulerZ();
    if (p != c.pushedPosition_ || angle != c.pushedAngle_) {
      c.ownBody_->SetTransform(b2Vec2(p.x, p.y), angle * kDegToRad);
      c.pushedPosition_ = p;
      c.pushedAngle_ = angle;
    }
  }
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
    Rigidbody2D* rb = bodies_[i];
    b2Body* body = rb->body_;
    if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    bool moved = rb->moving_;
    if (rb->moving_) {
      body->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
      rb->moving_ = false;
    }
    if (!body->IsAwake() && !moved) continue;
    Transform& t = rb->transform();
    const b2Vec2 p = body->GetPosition();
    const Vector3 current = t.position();
    if (current.x != p.x || current.y != p.y) {
      t.SetPosition({p.x, p.y, current.z});
      rb->pushedPosition_ = t.position();
    }
    // Only a body that turned since its rotation was last matched pays for
    // the trigonometry; most never turn. Just after a push the transform
    // keeps its own rotation unless the body's differs by more than noise.
    const float radians = body->GetAngle();
    if (radians == rb->writtenAngle_) continue;
    const float degrees = radians / kDegToRad;
    bool set = true;
    if (std::isnan(rb->writtenAngle_)) {
      float wrapped = std::fmod(degrees, 360.0f);
      if (wrapped < 0) wrapped += 360.0f;
      const float diff = std::fabs(wrapped - t.eulerZ());
      set = std::min(diff, 360.0f - diff) > 1e-4f;
    }
    if (set) t.SetRotation(RotationZ(degrees));
    rb->pushedRotation_ = t.rotation();
    rb->writtenAngle_ = radians;
  }

  Dispatch();
}

void Physics2D::FlushPairExits() {
  for (std::size_t i = 0; i < pairs_.size();) {
    PairRecord& pair = pairs_[i];
    if (pair.count > 0) {
      ++i;
      continue;
    }
    PendingEvent e;
    e.kind = pair.trigger ? PendingEvent::Kind::TriggerExit : PendingEvent::Kind::CollisionExit;
    e.a = pair.a;
    e.b = pair.b;
    e.relativeVelocity = pair.exitVelocity;
    events_.push_back(e);
    pair = pairs_.back();
    pairs_.pop_back();
  }
}

void Physics2D::Dispatch() {
  FlushPairExits();
  dispatching_.swap(events_);
  for (std::size_t i = 0; i < dispatching_.size(); ++i) {
    const PendingEvent e = dispatching_[i];
    // The handles were taken from colliders: a live one is that collider.
    auto* a = static_cast<Collider2D*>(HandleRegistry::Resolve(e.a));
    auto* b = static_cast<Collider2D*>(HandleRegistry::Resolve(e.b));
    if (!a || !b) continue;

    // Who hears it is settled before anyone acts on it.
    receivers_.clear();
    auto collect = [this](Collider2D& c) {
      auto add = [this](GameObject& o) {
        for (Behaviour* beh : o.behaviours())
          if (beh->isActiveAndEnabled()) receivers_.push_back(beh->handle());
      };
      add(c.gameObject());
      if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) add(rb->gameObject());
    };
    collect(*a);
    std::size_t sideA = receivers_.size();
    collect(*b);

    bool trigger = e.kind == PendingEvent::Kind::TriggerEnter || e.kind == PendingEvent::Kind::TriggerExit;
    bool enter = e.kind == PendingEvent::Kind::TriggerEnter || e.kind == PendingEvent::Kind::CollisionEnter;
    Collision2D forA, forB;
    if (!trigger) {
      forA.collider = b;
      forA.otherCollider = a;
      forA.rigidbody = b->attachedRigidbody();
      forA.otherRigidbody = a->attachedRigidbody();
      forA.relativeVelocity = e.relativeVelocity;
      forA.contactCount = e.pointCount;
      forB.collider = a;
      forB.otherCollider = b;
      forB.rigidbody = forA.otherRigidbody;
      forB.otherRigidbody = forA.rigidbody;
      forB.relativeVelocity = -e.relativeVelocity;
      forB.contactCount = e.pointCount;
      for (int k = 0; k < e.pointCount; ++k) {
        forA.contacts[k] = {e.points[k], -e.normal, e.separations[k]};
        forB.contacts[k] = {e.points[k], e.normal, e.separations[k]};
      }
    }

    // Indexing: a hook may start another contact's bookkeeping, never this list.
    for (std::size_t r = 0; r < receivers_.size(); ++r) {
      auto* beh = static_cast<Behaviour*>(HandleRegistry::Resolve(receivers_[r]));
      if (!beh || beh->gameObject().isDestroyed()) continue;
      bool onA = r < sideA;
      // The colliders themselves may have gone since an earlier hook ran.
      auto* other = static_cast<Collider2D*>(HandleRegistry::Resolve(onA ? e.b : e.a));
      if (!other) break;
      if (trigger) {
        if (enter) beh->OnTriggerEnter2D(*other);
        else beh->OnTriggerExit2D(*other);
      } else {
        const Collision2D& c = onA ? forA : forB;
        if (enter) beh->OnCollisionEnter2D(c);
        else beh->OnCollisionExit2D(c);
      }
      if (!HandleRegistry::Resolve(onA ? e.a : e.b)) break;
    }
  }
  dispatching_.clear();
}

// ---- Queries ------------------------------------------------------------------------------

namespace {
namespace FILE_LOCAL {

class FixtureCollector : public b2QueryCallback {
 public:
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

bool OnMask(int layerMask, int layer) { return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u; }

}  // namespace FILE_LOCAL
}  // namespace

int Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results) {
  results.clear();
  ApplyDeferred();
  if (!(radius >= 0)) return 0;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  FILE_LOCAL::FixtureCollector collector(scratchFixtures_);
  world_->QueryAABB(&collector, box);
  b2Transform identity;
  identity.SetIdentity();
  for (b2Fixture* f : scratchFixtures_) {
    Collider2D* c = ColliderOf(f);
    if (!c || !c->isActiveAndEnabled()) continue;
    if (f->IsSensor() && !queriesHitTriggers) continue;
    if (!FILE_LOCAL::OnMask(layerMask, c->gameObject().layer())) continue;
    if (std::find(results.begin(), results.end(), c) != results.end()) continue;
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) results.push_back(c);
  }
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  OverlapCircleAll(center, radius, layerMask, overlapScratch_);
  return overlapScratch_.empty() ? nullptr : overlapScratch_.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  ApplyDeferred();
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(len > 0) || !(distance > 0)) return hit;
  Vector2 dir = direction / len;

  class Closest : public b2RayCastCallback {
   public:
    Closest(const Physics2D& p, int mask) : p_(p), mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !c->isActiveAndEnabled()) return -1;
      if (f->IsSensor() && !p_.queriesHitTriggers) return -1;
      if (!FILE_LOCAL::OnMask(mask_, c->gameObject().layer())) return -1;
      best = c;
      bestPoint = point;
      bestNormal = normal;
      bestFraction = fraction;
      return fraction;
    }
    Collider2D* best = nullptr;
    b2Vec2 bestPoint, bestNormal;
    float bestFraction = 1;

   private:
    const Physics2D& p_;
    int mask_;
  } closest(*this, layerMask);

  b2Vec2 from = ToB2(origin);
  b2Vec2 to = ToB2(origin + dir * distance);
  world_->RayCast(&closest, from, to);
  if (!closest.best) return hit;
  hit.collider = closest.best;
  hit.rigidbody = closest.best->attachedRigidbody();
  hit.point = FromB2(closest.bestPoint);
  hit.normal = FromB2(closest.bestNormal);
  hit.fraction = closest.bestFraction;
  hit.distance = closest.bestFraction * distance;
  return hit;
}

int Physics2D::CastBody(Rigidbody2D& rb, Vector2 direction, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results, float distance) {
  results.clear();
  ApplyDeferred();
  b2Body* body = rb.body_;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!body || !body->IsEnabled() || !(len > 0) || !(distance > 0)) return 0;
  b2Vec2 translation = ToB2(direction / len * distance);
  const b2Transform& xf = body->GetTransform();

  for (b2Fixture* mine = body->GetFixtureList(); mine; mine = mine->GetNext()) {
    if (mine->IsSensor()) continue;
    b2AABB start;
    mine->GetShape()->ComputeAABB(&start, xf, 0);
    b2AABB swept = start;
    swept.lowerBound = b2Min(start.lowerBound, start.lowerBound + translation);
    swept.upperBound = b2Max(start.upperBound, start.upperBound + translation);
    FILE_LOCAL::FixtureCollector collector(scratchFixtures_);
    world_->QueryAABB(&collector, swept);

    b2ShapeCastInput input;
    input.proxyB.Set(mine->GetShape(), 0);
    input.transformB = xf;
    input.translationB = translation;
    for (b2Fixture* other : scratchFixtures_) {
      if (other->GetBody() == body) continue;
      Collider2D* c = ColliderOf(other);
      if (!c || !c->isActiveAndEnabled()) continue;
      if (other->IsSensor() && !filter.useTriggers) continue;
      if (filter.useLayerMask && !FILE_LOCAL::OnMask(filter.layerMask, c->gameObject().layer())) continue;
      input.proxyA.Set(other->GetShape(), 0);
      input.transformA = other->GetBody()->GetTransform();
      b2ShapeCastOutput output;
      if (!b2ShapeCast(&output, &input)) continue;
      float d = output.lambda * distance;
      auto it = std::find_if(results.begin(), results.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
      if (it != results.end() && it->distance <= d) continue;
      RaycastHit2D hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = FromB2(output.point);
      // Box2D's normal points from the fixed shape toward the moving one's
      // approach side in some versions and away in others; orient it against
      // the motion so it always faces the caster.
      Vector2 n = FromB2(output.normal);
      if (n.x * translation.x + n.y * translation.y > 0) n = -n;
      hit.normal = n;
      hit.distance = d;
      hit.fraction = output.lambda;
      if (it != results.end()) *it = hit;
      else results.push_back(hit);
    }
  }
  // Insertion sort: small lists, no allocation.
  for (std::size_t i = 1; i < results.size(); ++i)
    for (std::size_t j = i; j > 0 && results[j].distance < results[j - 1].distance; --j)
      std::swap(results[j], results[j - 1]);
  return static_cast<int>(results.size());
}

}  // namespace updraft
