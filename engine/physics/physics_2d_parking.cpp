// Parking: a pooled collider deactivated with its body keeps its shapes on
// the disabled body, so handing the object out again builds nothing.
#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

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

}  // namespace updraft
