#pragma once
// TiledSpriteRenderer: a sprite repeated along y over the whole height of the
// main camera's view, for vertically tileable art (the rink's borders, the
// parallax layers) that must fill an endless climb. One tile sits at the
// object's position; the others follow it every sprite height, snapped to the
// sprite's pixel grid so that a pixel-snapped camera shows them crisply.
// bounds() keeps the sprite's width and reaches over any height, so the rink
// is still measured by its width and the tiles are never culled.
#include "engine/render/sprite_renderer.h"

namespace updraft {

class TiledSpriteRenderer : public SpriteRenderer {
 public:
  Bounds bounds() const override;
  /// Submits one quad per tile in view (none without a sprite, a main
  /// camera, or with a draw height of 0). Rotation is ignored.
  void Draw(RenderSystem& render) const override;
};

}  // namespace updraft
