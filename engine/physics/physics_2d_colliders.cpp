// Colliders: their Box2D shapes, built through the collider-to-body affine,
// kept in step with their fields, layer and transforms.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/portable_math.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

static_assert(updraft::kMinShapeExtent == b2_linearSlop, "kMinShapeExtent is the physics' own tolerance");
static_assert(updraft::kPolygonSkin == b2_polygonRadius, "kPolygonSkin is the physics' own");

namespace updraft {

using namespace physics_internal;

// ---- Shapes -----------------------------------------------------------------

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

// ---- Colliders --------------------------------------------------------------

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
  if (!rb) {
    // A collider with a static body of its own follows its transform's
    // world placement: every transform up to the root counts.
    for (const Transform* t = &c.transform(); t; t = t->parent()) t->WatchPlacement();
    return Transform::watchedChanges();
  }
  const Transform* stop = &rb->transform();
  for (const Transform* t = &c.transform(); t && t != stop; t = t->parent()) t->WatchPlacement();
  for (const Transform* t = stop; t; t = t->parent()) t->WatchScale();
  return Transform::watchedChanges();
}

void Physics2D::SyncCollider(Collider2D& c) {
  Rigidbody2D* rb = c.boundBody_;
  // With no watched transform or layer changed anywhere since the last look,
  // only the collider's own fields can have changed: its transforms, its
  // body and its object stay unread.
  if ((rb ? !c.ownBody_ : c.ownBody_ != nullptr) && c.checkedWatch_ == Transform::watchedChanges() &&
      !FieldsChanged(c))
    return;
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

}  // namespace updraft
