#include "game/level/move_to_point_ctrl.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rig/virtual_camera.h"
#include "game/level/view_height.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxDistance) {
  Vector3 d = to - from;
  float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A step that would reach or pass the goal lands exactly on it; otherwise a step of 2 toward a
  // goal 5 away covers two fifths of the way.
  if (length <= maxDistance || length == 0) return to;
  return from + d / length * maxDistance;
}

}  // namespace FILE_LOCAL
}  // namespace

void MoveToPointCtrl::Awake() {
  startPositions_.clear();
  renderers_.assign(gameObjects.size(), {});
  for (const Ref<GameObject>& ref : gameObjects) {
    GameObject* g = ref.Get();
    startPositions_.push_back(g ? g->transform().localPosition() : Vector3{0, 0, 0});
  }
}

void MoveToPointCtrl::OnEnable() {
  for (std::size_t i = 0; i < startPositions_.size() && i < gameObjects.size(); ++i)
    if (GameObject* g = gameObjects[i].Get()) g->transform().SetLocalPosition(startPositions_[i]);
}

void MoveToPointCtrl::LateUpdate() {
  if (!vcam) {
    float height = 0;
    VirtualCamera* active = ActiveViewHeight(world(), height);
    if (!active) return;
    vcam = active;
    cameraHeight = height;
  }
  Camera* camera = Camera::main(world());
  GameObject* target = targetPointGameObj.Get();
  if (!camera || !target) return;
  if (!(transform().position().y + animOffset < camera->transform().position().y + cameraHeight * 0.5f)) return;
  Vector3 t = target->transform().position();
  float step = speed * world().time().deltaTime();
  if (renderers_.size() < gameObjects.size()) renderers_.resize(gameObjects.size());
  for (std::size_t i = 0; i < gameObjects.size(); ++i) {
    GameObject* g = gameObjects[i].Get();
    if (!g) return;
    const SpriteRenderer* renderer = renderers_[i].Get(gameObjects[i]);
    // Without a renderer there is no width: the objects after it wait too.
    if (!renderer) return;
    float w = renderer->bounds().size().x;
    Vector3 p = g->transform().position();
    Vector3 destination = p.x > t.x ? Vector3{t.x + w * 0.5f + offset, t.y, t.z}
                                    : Vector3{t.x - w * 0.5f - offset, t.y, t.z};
    g->transform().SetPosition(FILE_LOCAL::MoveTowards(p, destination, step));
  }
}

}  // namespace updraft
