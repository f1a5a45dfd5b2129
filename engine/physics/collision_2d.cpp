/*
 * Finds the other side's object on each call; with no rigidbody, collider must not be null.
 */
#include "engine/physics/collision_2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

GameObject& Collision2D::gameObject() const { return rigidbody ? rigidbody->gameObject() : collider->gameObject(); }

Transform& Collision2D::transform() const { return gameObject().transform(); }

}  // namespace updraft
