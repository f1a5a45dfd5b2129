#pragma once
// The save files' container: one byte array as a binary record stream
// (MS-NRBF). All integers are 32-bit little-endian:
//
//   offset  size  field
//        0     1  record type 0 (serialized stream header)
//        1     4  root id 1
//        5     4  header id -1
//        9     4  major version 1
//       13     4  minor version 0
//       17     1  record type 15 (array of a single primitive type)
//       18     4  object id 1
//       22     4  length N
//       26     1  primitive type 2 (byte)
//       27     N  the bytes
//   27 + N     1  record type 11 (message end)
//
// Files written by other versions of the game use this layout and nothing
// else, so the reader accepts exactly it: anything else is unreadable.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/file_io.h"

namespace updraft {

class NrbfByteArray {
 public:
  NrbfByteArray() = delete;

  /// Bytes of the container around `payload`; the result is 28 + payload.size() long.
  static Bytes Encode(const Bytes& payload);
  /// Encode into `out`, whose room is reused.
  static void EncodeInto(const Bytes& payload, Bytes& out);
  /// The payload of a stream laid out exactly as Encode writes it, or nothing
  /// when any header byte, the length or the end record differs.
  static std::optional<Bytes> Decode(const Bytes& stream);
  /// What Decode gives, as a view of `stream`'s own bytes.
  static std::optional<std::span<const std::uint8_t>> Payload(const Bytes& stream);
};

}  // namespace updraft
