// The sound readers: WAV and Ogg Vorbis, told apart by their first bytes.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  if (auto clip = AudioClip::Parse(data, size, "fuzz"))
    if (clip->frameCount() == 0 || clip->lengthSeconds() > AudioClip::kMaxSeconds) __builtin_trap();
  return 0;
}
