#pragma once
// A UI text label drawn in its rect with the engine's pixel font.
#include <string>
#include <string_view>

#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"

namespace updraft {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  /// The label. Lines are split at '\n'.
  std::string text;
  /// Line height in pixels at the canvas's reference resolution; scaled with
  /// the canvas (the pixel font then rounds down to whole cells).
  int fontSize = 32;
  /// Where the text sits in its rect.
  TextAnchor alignment = TextAnchor::UpperLeft;

  /// Replaces the label. Reuses the string's storage when it fits, so
  /// per-frame updates of short labels do not allocate.
  void SetText(std::string_view value) { text.assign(value.data(), value.size()); }
};

}  // namespace updraft
