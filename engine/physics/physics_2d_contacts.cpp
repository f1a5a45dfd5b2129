// Contacts: what Box2D reports during a step is recorded per collider pair,
// then dispatched to the behaviours after it.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

void Physics2D::Callbacks::BeginContact(b2Contact* contact) {
  p_.contacts_.push_back({contact, false});
  bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (sensor || !IsOneWay(contact)) Report(p_.contacts_.back());
}

void Physics2D::Callbacks::EndContact(b2Contact* contact) {
  auto& records = p_.contacts_;
  for (std::size_t i = records.size(); i-- > 0;) {
    if (records[i].contact != contact) continue;
    if (records[i].reported) Unreport(contact);
    records[i] = records.back();
    records.pop_back();
    return;
  }
}

Physics2D::PairRecord* Physics2D::Callbacks::FindPair(Handle a, Handle b) {
  for (PairRecord& p : p_.pairs_)
    if (p.a == a && p.b == b) return &p;
  return nullptr;
}

void Physics2D::Callbacks::Report(ContactRecord& record) {
  record.reported = true;
  b2Contact* contact = record.contact;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  bool swapped = HandleBefore(b->handle(), a->handle());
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

void Physics2D::Callbacks::Unreport(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (HandleBefore(b->handle(), a->handle())) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  PairRecord* pair = FindPair(a->handle(), b->handle());
  if (!pair || --pair->count > 0) return;
  // The exit goes out after the step, unless another piece touches again
  // within it (a body rolling from one edge segment onto the next).
  pair->exitVelocity = FromB2(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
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

}  // namespace updraft
