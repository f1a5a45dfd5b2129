#pragma once
// Rewrites the checksums of an input's Ogg pages or PNG chunks, so that a
// mutated input passes the readers' checksum gates and reaches the decoder
// behind them: a hostile file comes with valid checksums. Structure that
// does not parse is left as it is.
#include <cstdint>
#include <cstring>
#include <vector>

namespace updraft::fuzz {

inline void ResealOggPages(std::vector<std::uint8_t>& b) {
  std::size_t at = 0;
  while (b.size() - at >= 27 && std::memcmp(b.data() + at, "OggS", 4) == 0) {
    const std::size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) return;
    std::size_t length = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
    if (b.size() - at < length) return;
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
      crc ^= static_cast<std::uint32_t>(b[at + i]) << 24;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    at += length;
  }
}

inline void ResealPngChunks(std::vector<std::uint8_t>& b) {
  std::size_t at = 8;
  while (b.size() >= at + 12) {
    const std::size_t length = static_cast<std::size_t>(b[at]) << 24 | static_cast<std::size_t>(b[at + 1]) << 16 |
                               static_cast<std::size_t>(b[at + 2]) << 8 | b[at + 3];
    if (length > b.size() - at - 12) return;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length + 4; ++i) {
      crc ^= b[at + 4 + i];
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) b[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

}  // namespace updraft::fuzz
