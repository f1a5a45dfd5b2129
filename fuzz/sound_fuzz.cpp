// The sound readers: WAV and Ogg Vorbis, told apart by their first bytes.
// Each input is read as it is (the checksum gate) and with its Ogg pages
// resealed (the decoder behind the gate).
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/reseal.h"

namespace {
namespace FILE_LOCAL {

void ParseSoundForFuzz(const std::uint8_t* data, std::size_t size) {
  using updraft::AudioClip;
  if (auto clip = AudioClip::Parse(data, size, "fuzz"))
    if (clip->frameCount() == 0 || clip->lengthSeconds() > AudioClip::kMaxSeconds) __builtin_trap();
}

}  // namespace FILE_LOCAL
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  updraft::fuzz::Quiet();
  FILE_LOCAL::ParseSoundForFuzz(data, size);
  std::vector<std::uint8_t> sealed(data, data + size);
  updraft::fuzz::ResealOggPages(sealed);
  if (sealed != std::vector<std::uint8_t>(data, data + size)) FILE_LOCAL::ParseSoundForFuzz(sealed.data(), sealed.size());
  return 0;
}
