#pragma once
// Builds WAV files byte by byte, so the reader is tested against files whose
// every field the test controls.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace updraft::test {

inline void PutU16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

/// The header fields of a made-up WAV file: sample format, channels, rate, bits,
/// and whether an unknown chunk comes before "fmt ".
struct WavLayout {
  unsigned format = 1;
  unsigned channels = 1;
  std::uint32_t rate = 44100;
  unsigned bits = 16;
  bool extraChunkBeforeFormat = false;
};

/// A complete RIFF/WAVE file around `payload` (the raw bytes of the data chunk).
inline std::vector<std::uint8_t> MakeWav(const WavLayout& layout, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  PutU32(b, 0);  // patched below
  PutTag(b, "WAVE");
  if (layout.extraChunkBeforeFormat) {
    PutTag(b, "LIST");
    PutU32(b, 3);  // odd size: the reader must skip the pad byte
    b.insert(b.end(), {'a', 'b', 'c', 0});
  }
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, layout.format);
  PutU16(b, layout.channels);
  PutU32(b, layout.rate);
  unsigned align = layout.channels * layout.bits / 8;
  PutU32(b, layout.rate * align);
  PutU16(b, align);
  PutU16(b, layout.bits);
  PutTag(b, "data");
  PutU32(b, static_cast<std::uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian host, as every target is
  return b;
}

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  for (std::int16_t s : samples) PutU16(b, static_cast<std::uint16_t>(s));
  return b;
}

using test_support::TempDir;

}  // namespace updraft::test
