#pragma once
// Rewrites an Ogg page's checksum, so a test can change a page's contents and
// still hand the reader a page that checks.
#include <cstdint>
#include <cstring>

#include "engine/core/file_io.h"

namespace updraft::test {

/// Writes the CRC-32 of the Ogg page at `at`, which runs to the next "OggS" or the end.
inline void ResealOggPage(Bytes& bytes, std::size_t at) {
  std::size_t end = at + 4;
  while (end + 4 <= bytes.size() && std::memcmp(bytes.data() + end, "OggS", 4) != 0) ++end;
  if (end + 4 > bytes.size()) end = bytes.size();
  for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = 0;
  std::uint32_t crc = 0;
  for (std::size_t i = at; i < end; ++i) {
    crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

}  // namespace updraft::test
