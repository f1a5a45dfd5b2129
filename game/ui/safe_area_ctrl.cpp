#include "game/ui/safe_area_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace updraft {

void SafeAreaCtrl::Apply() {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  RectTransform* rect = rect_.Get();
  if (!rect) return;
  const Canvas* canvas = rect->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const SafeInsets& in = world().safeInsets();
  const float left = static_cast<float>(in.left) / scale, right = static_cast<float>(in.right) / scale;
  const float top = static_cast<float>(in.top) / scale, bottom = static_cast<float>(in.bottom) / scale;
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {-(left + right), -(top + bottom)};
  rect->anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace updraft
