#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include <atomic>
#include <climits>
#include <cstring>

// stb_image's PNG decoder compiled here, private to this file, rather than
// taken from the system's shared library: the sanitized and fuzz builds then
// instrument the decoder that reads every sprite, and the browser runs the
// same code. This file is kept out of unity batches (engine/CMakeLists.txt).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {
std::atomic<std::uint64_t> nextTextureId{1};
}  // namespace FILE_LOCAL
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(rgba)), id_(FILE_LOCAL::nextTextureId++) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Clamping comes first because the cast would wrap: 1.2 would become 306 and be stored as 50.
  // Rounding turns 0.5 into 128.
  auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = to8(c.r);
  pixels_[i + 1] = to8(c.g);
  pixels_[i + 2] = to8(c.b);
  pixels_[i + 3] = to8(c.a);
  ++version_;
}

// Unlike SetPixel, which ignores outside positions, this reads the nearest edge pixel: x = 9 on a
// texture 4 wide reads column 3. The inner max keeps the clamp range valid when a side is 0.
Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, std::max(width_ - 1, 0));
  y = std::clamp(y, 0, std::max(height_ - 1, 0));
  if (pixels_.empty()) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

namespace {
namespace FILE_LOCAL {

std::shared_ptr<Texture> Refuse(const std::string& name, const std::string& why, std::string* error) {
  if (error)
    *error = why;
  else
    Log::Error("Cannot read image " + name + ": " + why);
  return nullptr;
}

// Only the last extension goes: "art/hero.idle.png" gives "hero.idle".
std::string StemOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace FILE_LOCAL
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string* error) {
  std::string why;
  std::optional<Bytes> bytes = ReadFileBytes(path, kMaxPngFileBytes, &why);
  if (!bytes) return FILE_LOCAL::Refuse(path, why, error);
  return DecodePng(bytes->data(), bytes->size(), path, error);
}

namespace {
namespace FILE_LOCAL {

// The casts come before the shifts because a byte promotes to signed int, where a high first byte
// shifted by 24 would not fit. Bytes 0, 0, 1, 2 give 258.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Walks a PNG's chunks after its signature. stb trusts each chunk's stated
// length and allocates for it before reading (a 60-byte file claiming a 2 GB
// chunk takes 2 GB), so every chunk must lie within the file, up to IEND.
// With `checkCrc`, each chunk's CRC-32 must match too. Empty when intact.
std::string PngChunksProblem(const std::uint8_t* data, std::size_t size, bool checkCrc) {
  std::size_t at = 8;
  while (true) {
    if (size - at < 12) return "truncated (no IEND chunk)";
    const std::size_t length = BigEndian32(data + at);
    if (length > size - at - 12) return "truncated or damaged (a chunk runs past the end of the file)";
    const std::uint8_t* type = data + at + 4;
    if (checkCrc) {
      std::uint32_t crc = 0xFFFFFFFFu;
      for (std::size_t i = 0; i < length + 4; ++i) {
        crc ^= type[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
      }
      if ((crc ^ 0xFFFFFFFFu) != BigEndian32(type + 4 + length))
        return "damaged (the chunk at byte " + std::to_string(at) + " fails its checksum)";
    }
    if (std::memcmp(type, "IEND", 4) == 0) return {};
    // An empty first IDAT has stb copy zero bytes to a null buffer, which is
    // undefined (fuzzing found it); an empty data chunk carries nothing.
    if (length == 0 && std::memcmp(type, "IDAT", 4) == 0)
      return "damaged (an empty IDAT chunk at byte " + std::to_string(at) + ")";
    at += 12 + length;
  }
}

}  // namespace FILE_LOCAL
}  // namespace

std::shared_ptr<Texture> Texture::DecodePng(const std::uint8_t* data, std::size_t size, const std::string& name,
                                            std::string* error) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // stb decodes many formats and trusts their headers; a PNG's size is
  // known, and checked, before a single pixel is allocated.
  if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
    return FILE_LOCAL::Refuse(name, "not a PNG file", error);
  if (size > kMaxPngFileBytes || size > static_cast<std::size_t>(INT_MAX))
    return FILE_LOCAL::Refuse(name, "file too large", error);
  if (std::string problem = FILE_LOCAL::PngChunksProblem(data, size, false); !problem.empty())
    return FILE_LOCAL::Refuse(name, problem, error);
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    return FILE_LOCAL::Refuse(name, (reason ? reason : "unknown error"), error);
  }
  if (w < 1 || h < 1 || w > kMaxPngDimension || h > kMaxPngDimension)
    return FILE_LOCAL::Refuse(name, std::to_string(w) + " x " + std::to_string(h) +
                      " pixels (at most " + std::to_string(kMaxPngDimension) + " each way)",
                  error);
  if (std::string problem = FILE_LOCAL::PngChunksProblem(data, size, true); !problem.empty())
    return FILE_LOCAL::Refuse(name, problem, error);
  stbi_uc* pixelsIn = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!pixelsIn) {
    const char* reason = stbi_failure_reason();
    return FILE_LOCAL::Refuse(name, (reason ? reason : "unknown error"), error);
  }
  // stb gives the top row first; textures keep the bottom row first.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row,
                pixelsIn + static_cast<std::size_t>(y) * row, row);
  stbi_image_free(pixelsIn);
  auto texture = std::make_shared<Texture>(w, h, std::move(pixels));
  texture->name = FILE_LOCAL::StemOf(name);
  return texture;
}

// A region {16, 8, 16, 8} of a 64 x 32 texture gives (0.25, 0.25, 0.5, 0.5). Regions are not
// clamped, so one reaching past the texture gives coordinates above 1.
Vector4 Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = texture->name;
  }
  // Moved only after its size and name have been read, because the parameter is null from here on.
  s->texture = std::move(texture);
  s->pixelsPerUnit = pixelsPerUnit;
  s->pivot = pivot;
  return s;
}

}  // namespace updraft
