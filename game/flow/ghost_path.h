#pragma once
// GhostPath: where the character was in every play frame of the best run of
// a climb, and its file ("<key>.ghost" beside the climb's best record).
//
// File, little-endian: "UPDGHOST", u32 format version (1), u64 content
// hash of the game that recorded it, u32 score, u32 key length and the key,
// u32 frame count N, N pairs of f32 x and y (world units), then u64 FNV-1a
// of every byte before it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/math/types.h"

namespace updraft {

struct GhostPath {
  static constexpr std::uint32_t kFormatVersion = 1;
  /// The longest path kept: half an hour of play frames.
  static constexpr int kMaxFrames = 60 * 60 * 30;

  /// The climb it belongs to ("2027-01-03", "seed-7").
  std::string key;
  /// The content hash of the game that recorded it (0: unknown).
  std::uint64_t contentHash = 0;
  int score = 0;
  /// x and y of each play frame, one after the other.
  std::vector<float> xy;

  int frames() const { return static_cast<int>(xy.size() / 2); }
  /// The position in play frame `frame` (0 is the first); needs 0 <= frame < frames().
  Vector2 At(int frame) const {
    const std::size_t i = static_cast<std::size_t>(frame) * 2;
    return {xy[i], xy[i + 1]};
  }
};

/// The file's bytes of `ghost`.
Bytes SerializeGhost(const GhostPath& ghost);
/// The ghost in `bytes`, or nothing with `error` saying what is wrong.
std::optional<GhostPath> ParseGhost(const Bytes& bytes, std::string* error);

}  // namespace updraft
