/*
 * Converts between screen pixels and canvas units and connects the canvas to its world's UI
 * systems. The scale is computed from the current screen on each call, so sizes follow a resize
 * with no cached state to update.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_renderer.h"

namespace updraft {

float Canvas::scaleFactor() const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
  const Screen& screen = world().screen();
  // An empty size would lead to a division by zero or the logarithm of 0 below.
  if (screen.width <= 0 || screen.height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float widthRatio = static_cast<float>(screen.width) / referenceResolution.x;
  float heightRatio = static_cast<float>(screen.height) / referenceResolution.y;
  float m = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
  // Width and height ratios of 2 and 1 with m = 0.5 give 2^0.5, about 1.41.
  return std::exp2(std::log2(widthRatio) * (1 - m) + std::log2(heightRatio) * m);
}

Vector2 Canvas::size() const {
  const Screen& screen = world().screen();
  float s = scaleFactor();
  return {static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s};
}

Rect Canvas::pixelRect() const {
  const Screen& screen = world().screen();
  return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent so the canvas does not find itself; a canvas at any height above counts.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Awake() {
  EventSystem::Of(world());
  UiRenderer::Of(world());
}

void Canvas::OnEnable() { EventSystem::Of(world()).AddCanvas(*this); }
void Canvas::OnDisable() { EventSystem::Of(world()).RemoveCanvas(*this); }

}  // namespace updraft
