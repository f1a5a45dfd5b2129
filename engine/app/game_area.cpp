/*
 * Computes a full-height viewport, centred sideways, whose width is capped in proportion to the
 * drawable's height.
 */
#include "engine/app/game_area.h"

#include <algorithm>

namespace updraft {

Viewport FitGameArea(int drawableW, int drawableH) {
  Viewport v;
  v.drawableWidth = std::max(drawableW, 1);
  v.drawableHeight = std::max(drawableH, 1);
  // 1920 by 1080 gives 810 wide, so x is 555.
  v.width = std::min(v.drawableWidth, std::max(1, static_cast<int>(v.drawableHeight * kWidestGameArea + 0.5)));
  v.height = v.drawableHeight;
  v.x = (v.drawableWidth - v.width) / 2;
  v.y = 0;
  return v;
}

}  // namespace updraft
