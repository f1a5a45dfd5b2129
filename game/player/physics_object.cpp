/*
 * Moves a body by casting its shape ahead instead of leaving contacts to the solver. Update
 * collects the wanted horizontal speed; FixedUpdate adds gravity and splits the step into a move
 * along the ground, then a vertical one. Both go through Movement, which shortens the move and
 * updates velocity, grounded and groundNormal.
 */
#include "game/player/physics_object.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

PhysicsObject::PhysicsObject() {
  hitBuffer.reserve(kHitBufferSize);
  hitBufferList.reserve(kHitBufferSize);
}

void PhysicsObject::OnEnable() { rb2d = GetComponent<Rigidbody2D>(); }

void PhysicsObject::Start() {
  contactFilter.useTriggers = false;
  contactFilter.SetLayerMask(Physics2D::Of(world()).GetLayerCollisionMask(gameObject().layer()));
}

void PhysicsObject::Update() {
  targetVelocity = {0, 0};
  ComputeVelocity();
}

void PhysicsObject::FixedUpdate() {
  const float dt = world().time().fixedDeltaTime();
  const Vector2 g = Physics2D::Of(world()).gravity();
  // Falls faster than it rises, for a snappier arc.
  velocity += gravityModifier * g * (velocity.y > 1 ? 1.0f : 1.5f) * dt;
  velocity.x = targetVelocity.x;
  grounded = false;
  const Vector2 d = velocity * dt;
  // The normal turned a quarter: flat ground (0, 1) gives (1, 0), a slope (0.6, 0.8) gives (0.8,
  // -0.6). This is the normal from an earlier step, as the vertical move that refreshes it comes
  // second.
  const Vector2 alongGround(groundNormal.y, -groundNormal.x);
  Movement(alongGround * d.x, false);
  Movement(Vector2(0, 1) * d.y, true);
}

void PhysicsObject::Movement(Vector2 move, bool yMovement) {
  Rigidbody2D* body = rb2d.Get();
  if (!body) return;
  float distance = glm::length(move);
  if (distance > minMoveDistance) {
    const int count = body->Cast(move, contactFilter, hitBuffer, distance + shellRadius);
    hitBufferList.clear();
    for (int i = 0; i < count && i < kHitBufferSize; ++i) hitBufferList.push_back(hitBuffer[static_cast<std::size_t>(i)]);
    for (const RaycastHit2D& hit : hitBufferList) {
      Vector2 n = hit.normal;
      if (n.y > minGroundNormalY) {
        grounded = true;
        if (yMovement) {
          groundNormal = n;
          // Without x the slope does not push sideways: velocity (3, -5) on normal (0.6, 0.8)
          // becomes (3, -1.8).
          n.x = 0;
        }
      }
      const float projection = glm::dot(velocity, n);
      if (projection < 0) velocity -= projection * n;
      // This can go negative: a hit at 0.004 gives -0.006, which backs the body out to the shell's
      // width.
      distance = std::min(distance, hit.distance - shellRadius);
    }
  }
  // Normalizing a zero move would divide by zero.
  if (distance == 0 || glm::length(move) == 0) return;
  body->SetPosition(body->position() + glm::normalize(move) * distance);
}

}  // namespace updraft
