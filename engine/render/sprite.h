#pragma once
// Textures and sprites. A texture keeps its pixels on the CPU (RGBA8) so that
// headless runs measure and test the same things a window draws; the GPU copy
// belongs to the render backend.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/types.h"

namespace updraft {

enum class TextureFilter { Nearest, Bilinear };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  /// Largest image file read, and largest width or height decoded, in pixels.
  static constexpr std::size_t kMaxPngFileBytes = 16u << 20;
  static constexpr int kMaxPngDimension = 4096;

  Texture(int width, int height, std::vector<std::uint8_t> rgba = {});
  /// Loads a PNG (any channel count, expanded to RGBA8, flipped so the first
  /// row is the bottom). Only PNG is accepted (checked by its signature, not
  /// the file name), of at most kMaxPngFileBytes and kMaxPngDimension pixels
  /// each way (checked before decoding). On failure returns nullptr and sets
  /// `error` to why; without `error` the log gets "Cannot read image <path>:
  /// <why>" as an error.
  static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string* error = nullptr);
  /// As LoadPng, from the bytes of a file in memory; `name` names it in errors.
  static std::shared_ptr<Texture> DecodePng(const std::uint8_t* data, std::size_t size, const std::string& name,
                                            std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Row-major RGBA8 pixels, the first row at the bottom.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::vector<std::uint8_t>& mutablePixels() { ++version_; return pixels_; }
  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  /// Bumped on every change; the backend re-uploads when it moves.
  std::uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }
  /// Unique per texture object; the backend keys its GPU copies on it.
  std::uint64_t id() const { return id_; }

  TextureFilter filter = TextureFilter::Nearest;
  TextureWrap wrap = TextureWrap::Clamp;
  /// Only the alpha channel matters. The GPU copy is still RGBA (WebGL2 has no
  /// channel swizzle), so shaders read `.a`; write (a, a, a, a) or (1, 1, 1, a).
  bool alphaOnly = false;
  std::string name;

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  std::uint64_t id_;
};

/// A region of a texture with its scale and pivot.
struct Sprite {
  std::shared_ptr<Texture> texture;
  /// The region in texture pixels: x, y from the bottom-left, width, height.
  Vector4 rect{0, 0, 0, 0};
  /// Texture pixels per world unit.
  float pixelsPerUnit = 100.0f;
  /// Pivot as a fraction of the region (0.5, 0.5 is the centre).
  Vector2 pivot{0.5f, 0.5f};
  std::string name;

  /// The region's size in world units.
  Vector2 size() const { return {rect.z / pixelsPerUnit, rect.w / pixelsPerUnit}; }
  /// The region as texture coordinates (u0, v0, u1, v1); the whole texture
  /// when there is none or it is empty.
  Vector4 uvRect() const;

  /// The whole of `texture` as one sprite.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                             Vector2 pivot = {0.5f, 0.5f});
};

}  // namespace updraft
