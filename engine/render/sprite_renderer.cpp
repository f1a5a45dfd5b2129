/*
 * Turns a sprite and its object's transform into one textured world quad. The size feeds both
 * bounds, which the render system's view test uses, and Draw, which places the corners and takes
 * texture, colour and sorting from SpriteQuad before submitting.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace updraft {

Vector2 SpriteRenderer::size() const {
  // An explicit size wins even when there is no sprite, though Draw still submits nothing then.
  if (hasSize_) return size_;
  return sprite ? sprite->size() : Vector2(0, 0);
}

Bounds SpriteRenderer::bounds() const {
  Vector2 s = size();
  Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f, 0.5f);
  Vector3 scale = transform().lossyScale();
  Vector3 origin = transform().position();
  // Offset of the centre from the pivot, in local units.
  Vector2 offset{(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y};
  Bounds b;
  b.center = origin + Vector3(offset.x * scale.x, offset.y * scale.y, 0);
  b.extents = Vector3(std::fabs(s.x * scale.x) * 0.5f, std::fabs(s.y * scale.y) * 0.5f, 0);
  return b;
}

void SpriteRenderer::Draw(RenderSystem& render) const {
  if (!sprite) return;
  const Vector2 s = size();
  const Vector2 pivot = sprite->pivot;
  // The pivot sits at local 0: a width of 2 with pivot.x 0.25 spans -0.5 to 1.5.
  const float left = -pivot.x * s.x, right = (1.0f - pivot.x) * s.x;
  const float bottom = -pivot.y * s.y, top = (1.0f - pivot.y) * s.y;
  const Matrix4 m = transform().localToWorldMatrix();
  WorldQuad q = SpriteQuad();
  q.corners[0] = Vector3(m * Vector4(left, bottom, 0, 1));
  q.corners[1] = Vector3(m * Vector4(right, bottom, 0, 1));
  q.corners[2] = Vector3(m * Vector4(right, top, 0, 1));
  q.corners[3] = Vector3(m * Vector4(left, top, 0, 1));
  render.DrawQuad(q);
}

// Needs a non-null sprite, which Draw checks first, and leaves the corners at their defaults for
// the caller to fill.
WorldQuad SpriteRenderer::SpriteQuad() const {
  WorldQuad q;
  q.texture = sprite->texture.get();
  if (const Texture* t = q.texture; t && t->width() > 0 && t->height() > 0) q.uvRect = sprite->uvRect();
  // Swapping coordinates mirrors the picture inside unchanged corners, so a flip does not move the
  // sprite around its pivot.
  if (flipX) std::swap(q.uvRect.x, q.uvRect.z);
  if (flipY) std::swap(q.uvRect.y, q.uvRect.w);
  q.color = color;
  q.sortingLayer = sortingLayer;
  q.sortingOrder = sortingOrder;
  return q;
}

}  // namespace updraft
