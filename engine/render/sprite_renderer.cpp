#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace updraft {

Vector2 SpriteRenderer::size() const {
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

}  // namespace updraft
