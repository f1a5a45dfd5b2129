#include "game/camera/tiled_sprite_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Far beyond any climb, yet small enough that bounds arithmetic stays finite.
constexpr float kEndless = 1.0e7f;

}  // namespace FILE_LOCAL
}  // namespace

Bounds TiledSpriteRenderer::bounds() const {
  Bounds b = SpriteRenderer::bounds();
  b.extents.y = FILE_LOCAL::kEndless;
  return b;
}

void TiledSpriteRenderer::Draw(RenderSystem& render) const {
  if (!sprite) return;
  const Camera* camera = Camera::main(world());
  if (!camera) return;
  const Vector3 scale = transform().lossyScale();
  const Vector2 s = size();
  const float tileH = std::fabs(s.y * scale.y);
  const float tileW = s.x * scale.x;
  if (!(tileH > 0) || !std::isfinite(tileH)) return;

  const Vector2 pivot = sprite->pivot;
  const Vector3 origin = transform().position();
  const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
  // Bottom edge of the tile at the object's position, on the pixel grid.
  const float base = std::nearbyint((origin.y - pivot.y * tileH) * ppu) / ppu;
  const float left = origin.x - pivot.x * tileW;
  const float viewBottom = camera->transform().position().y - camera->orthographicSize;
  const float viewTop = camera->transform().position().y + camera->orthographicSize;

  WorldQuad q = SpriteQuad();
  const float first = std::floor((viewBottom - base) / tileH);
  const float last = std::floor((viewTop - base) / tileH);
  // A view taller than this many tiles means a broken scale; draw nothing rather than flood.
  if (last - first > 4096) return;
  for (float k = first; k <= last; k += 1.0f) {
    const float bottom = base + k * tileH;
    const float top = bottom + tileH;
    q.corners[0] = {left, bottom, origin.z};
    q.corners[1] = {left + tileW, bottom, origin.z};
    q.corners[2] = {left + tileW, top, origin.z};
    q.corners[3] = {left, top, origin.z};
    render.DrawQuad(q);
  }
}

}  // namespace updraft
