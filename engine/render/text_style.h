#pragma once
// How a line of text sits in its rectangle: size, colour, alignment.
#include "engine/math/types.h"

namespace updraft {

/// Where text sits in its rectangle; "upper" is the rectangle's top edge.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  /// Wanted line height in pixels. The pixel font scales by whole pixels:
  /// the drawn line is the largest multiple of the font's cell height that
  /// does not exceed this (at least one cell).
  int fontSizePx = 16;
  Color color{1, 1, 1, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace updraft
