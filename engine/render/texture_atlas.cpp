#include "engine/render/texture_atlas.h"

#include <algorithm>

namespace updraft {
namespace {
namespace FILE_LOCAL {
constexpr int kBorder = 1;
constexpr int kWhiteSide = 4;
}  // namespace FILE_LOCAL
}  // namespace

TextureAtlas& TextureAtlas::Shared() {
  static TextureAtlas atlas(kWidth, kHeight);
  return atlas;
}

TextureAtlas::TextureAtlas(int width, int height) : texture_(std::make_shared<Texture>(width, height)) {
  texture_->name = "TextureAtlas";
  texture_->filter = TextureFilter::Nearest;
  texture_->wrap = TextureWrap::Clamp;
  // The white patch comes first; sampling its middle gives white whatever the filter.
  if (std::optional<Vector4> white = Allocate(FILE_LOCAL::kWhiteSide, FILE_LOCAL::kWhiteSide)) {
    std::vector<std::uint8_t>& px = texture_->mutablePixels();
    for (int y = -FILE_LOCAL::kBorder; y < FILE_LOCAL::kWhiteSide + FILE_LOCAL::kBorder; ++y)
      for (int x = -FILE_LOCAL::kBorder; x < FILE_LOCAL::kWhiteSide + FILE_LOCAL::kBorder; ++x) {
        const auto at = (static_cast<std::size_t>(white->y + y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(white->x + x)) * 4;
        std::fill(px.begin() + static_cast<std::ptrdiff_t>(at), px.begin() + static_cast<std::ptrdiff_t>(at + 4), 255);
      }
    whiteUV_ = {(white->x + FILE_LOCAL::kWhiteSide * 0.5f) / static_cast<float>(width),
                (white->y + FILE_LOCAL::kWhiteSide * 0.5f) / static_cast<float>(height)};
  }
}

std::optional<Vector4> TextureAtlas::Allocate(int width, int height) {
  const int w = width + 2 * FILE_LOCAL::kBorder, h = height + 2 * FILE_LOCAL::kBorder;
  const int size = texture_->width(), top = texture_->height();
  if (w > size || h > top) return std::nullopt;
  if (shelfX_ + w > size) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h > top) return std::nullopt;
  Vector4 region(static_cast<float>(shelfX_ + FILE_LOCAL::kBorder), static_cast<float>(shelfY_ + FILE_LOCAL::kBorder),
                 static_cast<float>(width), static_cast<float>(height));
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return region;
}

std::optional<Vector4> TextureAtlas::Place(const Texture& image) {
  if (auto it = placed_.find(image.id()); it != placed_.end()) return it->second;
  std::optional<Vector4> region;
  if (image.width() > 0 && image.height() > 0) region = Allocate(image.width(), image.height());
  placed_.emplace(image.id(), region);
  if (!region) return region;
  const int iw = image.width(), ih = image.height(), aw = texture_->width();
  const std::vector<std::uint8_t>& src = image.pixels();
  std::vector<std::uint8_t>& dst = texture_->mutablePixels();
  const int x0 = static_cast<int>(region->x), y0 = static_cast<int>(region->y);
  for (int y = -FILE_LOCAL::kBorder; y < ih + FILE_LOCAL::kBorder; ++y)
    for (int x = -FILE_LOCAL::kBorder; x < iw + FILE_LOCAL::kBorder; ++x) {
      const int sx = std::clamp(x, 0, iw - 1), sy = std::clamp(y, 0, ih - 1);
      const std::uint8_t* s = &src[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(iw) +
                                    static_cast<std::size_t>(sx)) * 4];
      std::uint8_t* d = &dst[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(aw) +
                              static_cast<std::size_t>(x0 + x)) * 4];
      if (image.alphaOnly) {
        d[0] = d[1] = d[2] = 255;
        d[3] = s[3];
      } else {
        std::copy(s, s + 4, d);
      }
    }
  return region;
}

Vector4 TextureAtlas::MapUV(const Vector4& uv, const Vector4& region) const {
  const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // The rectangle holds two corners, not a corner and a size, so swapped (flipped) corners stay
  // swapped.
  return {(region.x + uv.x * region.z) / w, (region.y + uv.y * region.w) / h, (region.x + uv.z * region.z) / w,
          (region.y + uv.w * region.w) / h};
}

}  // namespace updraft
