#include "game/flow/nrbf_byte_array.h"

#include <cstdint>

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr std::uint8_t kHeader[] = {
    0x00,                    // serialized stream header
    0x01, 0x00, 0x00, 0x00,  // root id 1
    0xFF, 0xFF, 0xFF, 0xFF,  // header id -1
    0x01, 0x00, 0x00, 0x00,  // major version 1
    0x00, 0x00, 0x00, 0x00,  // minor version 0
    0x0F,                    // array of a single primitive type
    0x01, 0x00, 0x00, 0x00,  // object id 1
};
constexpr std::size_t kLengthOffset = sizeof kHeader;  // 22
constexpr std::uint8_t kPrimitiveByte = 0x02;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::size_t kOverhead = sizeof kHeader + 4 + 1 + 1;  // 28

}  // namespace FILE_LOCAL
}  // namespace

Bytes NrbfByteArray::Encode(const Bytes& payload) {
  Bytes out;
  EncodeInto(payload, out);
  return out;
}

void NrbfByteArray::EncodeInto(const Bytes& payload, Bytes& out) {
  out.clear();
  out.reserve(FILE_LOCAL::kOverhead + payload.size());
  out.insert(out.end(), std::begin(FILE_LOCAL::kHeader), std::end(FILE_LOCAL::kHeader));
  const auto n = static_cast<std::uint32_t>(payload.size());
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
  out.push_back(FILE_LOCAL::kPrimitiveByte);
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(FILE_LOCAL::kMessageEnd);
}

std::optional<Bytes> NrbfByteArray::Decode(const Bytes& stream) {
  std::optional<std::span<const std::uint8_t>> payload = Payload(stream);
  if (!payload) return std::nullopt;
  return Bytes(payload->begin(), payload->end());
}

std::optional<std::span<const std::uint8_t>> NrbfByteArray::Payload(const Bytes& stream) {
  if (stream.size() < FILE_LOCAL::kOverhead) return std::nullopt;
  for (std::size_t i = 0; i < sizeof FILE_LOCAL::kHeader; ++i)
    if (stream[i] != FILE_LOCAL::kHeader[i]) return std::nullopt;
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(stream[FILE_LOCAL::kLengthOffset + i]) << (8 * i);
  // The array length is a signed 32-bit count in the format.
  if (n > 0x7FFFFFFFu || n != stream.size() - FILE_LOCAL::kOverhead) return std::nullopt;
  if (stream[FILE_LOCAL::kLengthOffset + 4] != FILE_LOCAL::kPrimitiveByte || stream.back() != FILE_LOCAL::kMessageEnd) return std::nullopt;
  return std::span<const std::uint8_t>(stream.data() + FILE_LOCAL::kLengthOffset + 5, n);
}

}  // namespace updraft
