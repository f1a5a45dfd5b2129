// The image loader with its limits. Each input is read as it is (the chunk
// checks) and with its chunk checksums resealed (the decoder behind them).
#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reseal.h"

namespace {
namespace FILE_LOCAL {

void DecodePngForFuzz(const std::uint8_t* data, std::size_t size) {
  using updraft::Texture;
  std::string error;
  if (auto texture = Texture::DecodePng(data, size, "fuzz.png", &error))
    if (texture->width() > Texture::kMaxPngDimension || texture->height() > Texture::kMaxPngDimension)
      __builtin_trap();
}

}  // namespace FILE_LOCAL
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  updraft::fuzz::Quiet();
  FILE_LOCAL::DecodePngForFuzz(data, size);
  std::vector<std::uint8_t> sealed(data, data + size);
  updraft::fuzz::ResealPngChunks(sealed);
  if (sealed != std::vector<std::uint8_t>(data, data + size)) FILE_LOCAL::DecodePngForFuzz(sealed.data(), sealed.size());
  return 0;
}
