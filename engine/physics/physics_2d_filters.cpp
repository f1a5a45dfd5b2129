// The pairs that may touch: the 32-layer matrix and one-way platforms.
#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"

namespace updraft {

using namespace physics_internal;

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

bool Physics2D::Callbacks::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || a == b) return false;
  return p_.Collides(a->builtLayer_, b->builtLayer_);
}

void Physics2D::Callbacks::PreSolve(b2Contact* contact, const b2Manifold*) {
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

// A body may touch a one-way platform only when it is not moving up
// relative to it and its bottom is not below the platform's top: so it
// passes up through from below, slides through the sides, and lands from
// above. The tolerance admits the resting overlap Box2D keeps and what the
// last step's fall could sink into the platform.
bool Physics2D::Callbacks::OneWayAllows(b2Contact* contact) const {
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
  if (rising > kOneWayRisingSpeed) return false;

  float top = Extent(pf, up, true);
  float bottom = Extent(of, up, false);
  float tolerance = kOneWayTolerance + 0.5f * std::max(0.0f, -rising) * p_.stepSeconds_;
  return bottom >= top - tolerance;
}

// The largest (or smallest) projection of the fixture's shape on `dir`.
float Physics2D::Callbacks::Extent(const b2Fixture* f, b2Vec2 dir, bool largest) {
  float best = largest ? -b2_maxFloat : b2_maxFloat;
  auto take = [&](b2Vec2 world, float radius) {
    float v = b2Dot(world, dir);
    best = largest ? std::max(best, v + radius) : std::min(best, v - radius);
  };
  if (!ForEachShapePoint(f, take)) take(b2Mul(f->GetBody()->GetTransform(), b2Vec2(0, 0)), 0);
  return best;
}

}  // namespace updraft
