/*
 * Steps one object towards the current patrol point each frame, switching between points 0 and 1
 * on arrival. Arrival is judged by world distance, while the step itself is taken in local
 * coordinates.
 */
#include "game/level/patrol_ctrl.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace updraft {

void PatrolCtrl::Start() {
  GameObject* moving = movingObj.Get();
  if (!randomisedCurrentObj || !moving) return;
  Vector3 p = moving->transform().position();
  p.x = world().random().Range(xmin, xMax);
  moving->transform().SetPosition(p);
}

void PatrolCtrl::Update() {
  GameObject* moving = movingObj.Get();
  if (!moving || currentPoint < 0 || currentPoint >= static_cast<std::int32_t>(points.size())) return;
  GameObject* point = points[static_cast<std::size_t>(currentPoint)].Get();
  if (!point) return;
  if (glm::length(moving->transform().position() - point->transform().position()) < kTurnDistance) {
    // Indices from 2 up match neither branch, so the target then stays the same.
    if (currentPoint == 0) currentPoint = 1;
    else if (currentPoint == 1) currentPoint = 0;
    if (currentPoint >= static_cast<std::int32_t>(points.size())) return;
    point = points[static_cast<std::size_t>(currentPoint)].Get();
    if (!point) return;
  }
  Vector3 from = moving->transform().localPosition();
  Vector3 to = point->transform().localPosition();
  float dt = world().time().deltaTime();
  if (constantSpeed) {
    Vector3 d = to - from;
    float length = glm::length(d);
    float step = speed * dt;
    // A remaining distance within the step lands exactly on the point, which prevents overshoot
    // and a division by zero.
    moving->transform().SetLocalPosition(length <= step || length == 0 ? to : from + d / length * step);
  } else {
    // Speed 5 and a 0.02 s frame cover a tenth of the remaining way; the clamp stops long frames
    // from overshooting.
    float t = mathf::Clamp01(speed * dt);
    moving->transform().SetLocalPosition(from + (to - from) * t);
  }
}

}  // namespace updraft
