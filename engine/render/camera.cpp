/*
 * Registers cameras with the world's render system and converts between world units, screen pixels
 * and clip space for an orthographic view. The conversions share one visible half-size,
 * orthographicSize high and that times aspect wide, so they have to change together.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace updraft {

Camera* Camera::main(World& world) {
  RenderSystem* render = world.GetSystem<RenderSystem>();
  if (!render) return nullptr;
  for (Camera* c : render->cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::Awake() { RenderSystem::Of(world()); }

void Camera::Register() { RenderSystem::Of(world()).cameras_.push_back(this); }

// Uses GetSystem rather than Of, since a missing render system just means there is nothing to
// remove.
void Camera::Unregister() {
  if (RenderSystem* render = world().GetSystem<RenderSystem>()) std::erase(render->cameras_, this);
}

int Camera::pixelWidth() const { return world().screen().width; }
int Camera::pixelHeight() const { return world().screen().height; }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// With size 5 on a 1600 x 800 screen the half-size is (10, 5), so a point 5 units right of the
// camera lands at (5 / 20 + 0.5) * 1600 = 1200.
Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
  Vector3 c = transform().position();
  Vector2 half{orthographicSize * aspect(), orthographicSize};
  float sx = ((p.x - c.x) / (2 * half.x) + 0.5f) * static_cast<float>(pixelWidth());
  float sy = ((p.y - c.y) / (2 * half.y) + 0.5f) * static_cast<float>(pixelHeight());
  return {sx, sy, p.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  Vector3 c = transform().position();
  Vector2 half{orthographicSize * aspect(), orthographicSize};
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  float x = c.x + (s.x / (w > 0 ? w : 1) - 0.5f) * 2 * half.x;
  float y = c.y + (s.y / (h > 0 ? h : 1) - 0.5f) * 2 * half.y;
  return {x, y, c.z + s.z};
}

// The view leaves out the camera's z, so world z from -1000 to 1000 is visible wherever the camera
// stands.
Matrix4 Camera::viewProjection() const {
  Vector3 c = transform().position();
  float halfW = orthographicSize * aspect(), halfH = orthographicSize;
  Matrix4 projection = glm::ortho(-halfW, halfW, -halfH, halfH, -1000.0f, 1000.0f);
  Matrix4 view = glm::translate(Matrix4(1.0f), -Vector3(c.x, c.y, 0));
  return projection * view;
}

}  // namespace updraft
