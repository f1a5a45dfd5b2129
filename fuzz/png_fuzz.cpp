// The image loader with its limits.
#include <cstdint>

#include "engine/render/sprite.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  std::string error;
  // A refused image is a normal outcome; one that decodes must have both sides within
  // kMaxPngDimension, or the run traps.
  if (auto texture = Texture::DecodePng(data, size, "fuzz.png", &error))
    if (texture->width() > Texture::kMaxPngDimension || texture->height() > Texture::kMaxPngDimension)
      __builtin_trap();
  return 0;
}
