#pragma once
// The immediate-mode overlay: labels drawn on top of everything in the frame
// they are asked for. Call from Behaviour::OnOverlay (or anywhere before the
// render phase ends); a label lasts one frame.
#include <string_view>

#include "engine/render/rect.h"
#include "engine/render/text_style.h"

namespace updraft {

class World;

using LabelStyle = TextStyle;

class Overlay {
 public:
  /// Draws `text` in `pixels`, a rectangle measured from the TOP-left corner
  /// of the game area (x to the right, y downward), aligned by `style`.
  static void Label(World& world, const Rect& pixels, std::string_view text, const LabelStyle& style);
};

}  // namespace updraft
