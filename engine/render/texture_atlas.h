#pragma once
// One texture shared by the game's small images (sprites, the pixel font,
// a white patch for plain colour), so that draws that differ only in their
// image share a texture and go out as one batch. Each image is copied in
// once, with a one-texel border that repeats its edges: nearest sampling at
// a region's edge never reads a neighbour. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "engine/math/types.h"
#include "engine/render/sprite.h"

namespace updraft {

class TextureAtlas {
 public:
  /// Size of the shared atlas in texels: room for every sprite of the game
  /// (about 0.6 million texels) with the shelves' waste.
  static constexpr int kWidth = 2048, kHeight = 1024;

  /// The atlas every part of the process shares (textures are per process too).
  static TextureAtlas& Shared();

  /// An empty atlas of `width` x `height` texels, nearest filtering, clamped.
  TextureAtlas(int width, int height);

  const std::shared_ptr<Texture>& texture() const { return texture_; }

  /// Where `image` sits in the atlas, in atlas texels (x, y from the bottom,
  /// width, height): copied in on the first call for that texture, the same
  /// region on later ones. An alpha-only image is stored as white with its
  /// alpha. Nothing when it does not fit (or is empty); the caller keeps
  /// drawing from the image itself then.
  std::optional<Vector4> Place(const Texture& image);

  /// A texture coordinate (u, v) where the atlas is opaque white.
  Vector2 whiteUV() const { return whiteUV_; }

  /// Maps texture coordinates of a placed image (0 to 1 over the image) to
  /// atlas coordinates, for `region` as Place returned it.
  Vector4 MapUV(const Vector4& uvRect, const Vector4& region) const;

 private:
  std::optional<Vector4> Allocate(int width, int height);

  std::shared_ptr<Texture> texture_;
  std::map<std::uint64_t, std::optional<Vector4>> placed_;  // by texture id
  // Shelf packing: rows left to right, bottom to top.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  Vector2 whiteUV_{0, 0};
};

}  // namespace updraft
