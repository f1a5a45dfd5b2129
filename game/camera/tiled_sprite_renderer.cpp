#include "game/camera/tiled_sprite_renderer.h"

#include <algorithm>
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

const std::vector<TiledSpriteRenderer::Band>& TiledSpriteRenderer::bands() const {
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  const std::uint64_t id = texture ? texture->id() : 0, version = texture ? texture->version() : 0;
  const Vector4 rect = sprite ? sprite->rect : Vector4{0, 0, 0, 0};
  if (sprite.get() == bandsSprite_ && id == bandsTexture_ && version == bandsVersion_ && rect == bandsRect_ &&
      (flipX || flipY) == bandsFlipped_)
    return bands_;
  bandsSprite_ = sprite.get();
  bandsTexture_ = id;
  bandsVersion_ = version;
  bandsRect_ = rect;
  bandsFlipped_ = flipX || flipY;
  bands_.clear();
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const int w = static_cast<int>(rect.z), h = static_cast<int>(rect.w);
  const bool readable = texture && !bandsFlipped_ && w > 0 && h > 0 && x0 >= 0 && y0 >= 0 &&
                        x0 + w <= texture->width() && y0 + h <= texture->height() &&
                        texture->pixels().size() ==
                            static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4;
  if (!readable) {
    bands_.push_back({0, std::max(h, 1), 0, std::max(w, 1)});
    return bands_;
  }
  const std::vector<std::uint8_t>& px = texture->pixels();
  for (int y = 0; y < h; ++y) {
    int left = w, right = 0;
    const std::size_t row = (static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(texture->width()) +
                             static_cast<std::size_t>(x0)) * 4;
    for (int x = 0; x < w; ++x)
      if (px[row + static_cast<std::size_t>(x) * 4 + 3] != 0) {
        left = std::min(left, x);
        right = x + 1;
      }
    if (right == 0) continue;
    if (!bands_.empty() && y - bands_.back().top <= kBandGap) {
      Band& b = bands_.back();
      b.top = y + 1;
      b.left = std::min(b.left, left);
      b.right = std::max(b.right, right);
    } else {
      bands_.push_back({y, y + 1, left, right});
    }
  }
  return bands_;
}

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
  const Vector4 uv = q.uvRect;
  const std::vector<Band>& visible = bands();
  const float first = std::floor((viewBottom - base) / tileH);
  const float last = std::floor((viewTop - base) / tileH);
  // A view taller than this many tiles means a broken scale; draw nothing rather than flood.
  if (last - first > 4096) return;
  // Band edges as shares of the tile: whole texels, so a tile's bands cover
  // exactly the texels the whole tile's quad would have.
  const float rows = visible.empty() ? 1.0f : static_cast<float>(std::max(sprite->rect.w, 1.0f));
  const float columns = visible.empty() ? 1.0f : static_cast<float>(std::max(sprite->rect.z, 1.0f));
  const bool whole = visible.size() == 1 && visible[0].bottom == 0 && visible[0].left == 0 &&
                     static_cast<float>(visible[0].top) >= rows && static_cast<float>(visible[0].right) >= columns;
  for (float k = first; k <= last; k += 1.0f) {
    const float bottom = base + k * tileH;
    if (whole) {
      q.corners[0] = {left, bottom, origin.z};
      q.corners[1] = {left + tileW, bottom, origin.z};
      q.corners[2] = {left + tileW, bottom + tileH, origin.z};
      q.corners[3] = {left, bottom + tileH, origin.z};
      render.DrawQuad(q);
      continue;
    }
    for (const Band& b : visible) {
      const float v0 = static_cast<float>(b.bottom) / rows, v1 = static_cast<float>(b.top) / rows;
      const float u0 = static_cast<float>(b.left) / columns, u1 = static_cast<float>(b.right) / columns;
      const float x0 = left + u0 * tileW, x1 = left + u1 * tileW;
      const float y0 = bottom + v0 * tileH, y1 = bottom + v1 * tileH;
      q.uvRect = {uv.x + u0 * (uv.z - uv.x), uv.y + v0 * (uv.w - uv.y), uv.x + u1 * (uv.z - uv.x),
                  uv.y + v1 * (uv.w - uv.y)};
      q.corners[0] = {x0, y0, origin.z};
      q.corners[1] = {x1, y0, origin.z};
      q.corners[2] = {x1, y1, origin.z};
      q.corners[3] = {x0, y1, origin.z};
      render.DrawQuad(q);
    }
  }
}

}  // namespace updraft
