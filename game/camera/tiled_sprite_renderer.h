#pragma once
// TiledSpriteRenderer: a sprite repeated along y over the whole height of the
// main camera's view, for vertically tileable art (the rink's borders, the
// parallax layers) that must fill an endless climb. One tile sits at the
// object's position; the others follow it every sprite height, snapped to the
// sprite's pixel grid so that a pixel-snapped camera shows them crisply.
// bounds() keeps the sprite's width and reaches over any height, so the rink
// is still measured by its width and the tiles are never culled.
//
// Only the bands of a tile that hold a visible texel are drawn: the parallax
// layers are nine tenths transparent, and a phone's GPU pays for every texel
// of a quad, seen or not.
#include <cstdint>
#include <vector>

#include "engine/render/sprite_renderer.h"

namespace updraft {

class TiledSpriteRenderer : public SpriteRenderer {
 public:
  Bounds bounds() const override;
  /// Submits, for each tile in view, one quad per band (none without a sprite, a main
  /// camera, or with a draw height of 0). Rotation is ignored.
  void Draw(RenderSystem& render) const override;

  /// A run of texel rows of the sprite (from its bottom) holding at least
  /// one texel that is not wholly transparent, and the columns they span.
  struct Band {
    int bottom = 0, top = 0, left = 0, right = 0;
    bool operator==(const Band&) const = default;
  };
  /// The sprite's bands, gaps of kBandGap rows or fewer closed; the whole
  /// sprite as one band when its texels cannot be read (or it is flipped).
  const std::vector<Band>& bands() const;
  static constexpr int kBandGap = 2;

 private:
  // Worked out again when the sprite, its region or its texture's pixels change.
  mutable std::vector<Band> bands_;
  mutable const Sprite* bandsSprite_ = nullptr;
  mutable std::uint64_t bandsTexture_ = 0, bandsVersion_ = 0;
  mutable Vector4 bandsRect_{0, 0, 0, 0};
  mutable bool bandsFlipped_ = false;
};

}  // namespace updraft
