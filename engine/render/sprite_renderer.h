#pragma once
// Draws a sprite at its object's transform, tinted, flipped and at a draw size.
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace updraft {

struct WorldQuad;

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<const Sprite> sprite;
  /// Tint and alpha, multiplied with the sprite's pixels.
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  /// The size drawn in world units before the transform's scale; defaults to
  /// the sprite's own size. Setting it stretches the sprite to fit.
  Vector2 size() const;
  void SetSize(Vector2 size) { size_ = size; hasSize_ = true; }

  /// Centre and half-size in world space, from the sprite's pivot, the draw
  /// size and the object's world position and scale (rotation ignored).
  Bounds bounds() const override;
  /// Submits one quad: the draw size around the pivot, through the object's
  /// full transform (rotation included), flipped as set. No sprite: nothing.
  void Draw(RenderSystem& render) const override;

 protected:
  /// A quad with this sprite's texture, texels (flipped as set), tint and
  /// sorting; its corners are left to the caller. Needs a sprite.
  WorldQuad SpriteQuad() const;

 private:
  Vector2 size_{0, 0};
  bool hasSize_ = false;
};

}  // namespace updraft
