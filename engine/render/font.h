#pragma once
// The pixel font: 5 x 7 glyphs in 6 x 8 cells for printable ASCII, defined
// in code and packed into an alpha-only atlas texture at start-up. It scales
// by whole pixels only, so text stays crisp.
#include <memory>
#include <string_view>

#include "engine/math/types.h"
#include "engine/render/sprite.h"
#include "engine/render/text_style.h"

namespace updraft {

class Font {
 public:
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 8;
  static constexpr int kFirstChar = 32;
  static constexpr int kLastChar = 126;

  /// The shared default font (made on first use).
  static std::shared_ptr<Font> Default();

  Font();
  /// The atlas: 16 cells per row, alpha-only, nearest filtering.
  const std::shared_ptr<Texture>& atlas() const { return atlas_; }
  /// Whole-pixel scale for a wanted line height: max(1, fontSizePx / kCellHeight).
  static int ScaleFor(int fontSizePx);
  /// Width and height in pixels of `text` at `fontSizePx` (widest line; lines
  /// times the cell height). Non-printable characters count as one cell.
  static Vector2 Measure(std::string_view text, int fontSizePx);
  /// Texture coordinates (u0, v0, u1, v1) of the cell of `c` ('?' for others).
  Vector4 GlyphUV(char c) const;
  /// The 5 columns of the glyph for `c` ('?' for others), left first; bit 0
  /// of each is the top row, bit 6 the bottom row.
  static const unsigned char* GlyphColumns(char c);

 private:
  std::shared_ptr<Texture> atlas_;
};

}  // namespace updraft
