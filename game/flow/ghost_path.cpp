#include "game/flow/ghost_path.h"

#include <cmath>
#include <cstring>

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr char kGhostMagic[8] = {'U', 'P', 'D', 'G', 'H', 'O', 'S', 'T'};

std::uint64_t GhostChecksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 14695981039346656037ULL;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ULL;
  return h;
}

void PutGhostInt(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class GhostReader {
 public:
  GhostReader(const Bytes& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  bool Int(std::uint64_t& out, int bytes) {
    if (end_ - at_ < static_cast<std::size_t>(bytes)) return false;
    out = 0;
    for (int i = 0; i < bytes; ++i) out |= static_cast<std::uint64_t>(bytes_[at_++]) << (8 * i);
    return true;
  }
  bool Raw(void* out, std::size_t size) {
    if (end_ - at_ < size) return false;
    std::memcpy(out, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  std::size_t left() const { return end_ - at_; }

 private:
  const Bytes& bytes_;
  std::size_t end_;
  std::size_t at_ = 0;
};

}  // namespace FILE_LOCAL
}  // namespace

Bytes SerializeGhost(const GhostPath& ghost) {
  Bytes out;
  out.reserve(40 + ghost.key.size() + ghost.xy.size() * 4);
  out.insert(out.end(), FILE_LOCAL::kGhostMagic, FILE_LOCAL::kGhostMagic + sizeof FILE_LOCAL::kGhostMagic);
  FILE_LOCAL::PutGhostInt(out, GhostPath::kFormatVersion, 4);
  FILE_LOCAL::PutGhostInt(out, ghost.contentHash, 8);
  FILE_LOCAL::PutGhostInt(out, static_cast<std::uint32_t>(ghost.score), 4);
  FILE_LOCAL::PutGhostInt(out, ghost.key.size(), 4);
  out.insert(out.end(), ghost.key.begin(), ghost.key.end());
  FILE_LOCAL::PutGhostInt(out, static_cast<std::uint32_t>(ghost.frames()), 4);
  for (float v : ghost.xy) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    FILE_LOCAL::PutGhostInt(out, bits, 4);
  }
  FILE_LOCAL::PutGhostInt(out, FILE_LOCAL::GhostChecksum(out.data(), out.size()), 8);
  return out;
}

std::optional<GhostPath> ParseGhost(const Bytes& bytes, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<GhostPath> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (bytes.size() < sizeof FILE_LOCAL::kGhostMagic + 8 || std::memcmp(bytes.data(), FILE_LOCAL::kGhostMagic, sizeof FILE_LOCAL::kGhostMagic) != 0)
    return fail("not a ghost file");
  const std::size_t body = bytes.size() - 8;
  std::uint64_t stored = 0;
  for (int i = 0; i < 8; ++i) stored |= static_cast<std::uint64_t>(bytes[body + static_cast<std::size_t>(i)]) << (8 * i);
  if (stored != FILE_LOCAL::GhostChecksum(bytes.data(), body)) return fail("damaged (its checksum does not match)");
  FILE_LOCAL::GhostReader in(bytes, body);
  char magic[sizeof FILE_LOCAL::kGhostMagic];
  std::uint64_t version = 0, hash = 0, score = 0, keySize = 0, frames = 0;
  in.Raw(magic, sizeof magic);
  if (!in.Int(version, 4)) return fail("cut short");
  if (version != GhostPath::kFormatVersion) return fail("of another version of the game");
  if (!in.Int(hash, 8) || !in.Int(score, 4) || !in.Int(keySize, 4)) return fail("cut short");
  if (score > 0x7FFFFFFF || keySize > 64 || in.left() < keySize) return fail("damaged (a field out of range)");
  GhostPath ghost;
  ghost.contentHash = hash;
  ghost.score = static_cast<int>(score);
  ghost.key.resize(static_cast<std::size_t>(keySize));
  in.Raw(ghost.key.data(), ghost.key.size());
  if (!in.Int(frames, 4)) return fail("cut short");
  if (frames > static_cast<std::uint64_t>(GhostPath::kMaxFrames) || in.left() != frames * 8)
    return fail("damaged (its length does not match its frames)");
  ghost.xy.resize(static_cast<std::size_t>(frames) * 2);
  for (float& v : ghost.xy) {
    std::uint64_t bits = 0;
    in.Int(bits, 4);
    const std::uint32_t b = static_cast<std::uint32_t>(bits);
    std::memcpy(&v, &b, 4);
    if (!std::isfinite(v) || std::fabs(v) > 1e7f) return fail("damaged (a position out of range)");
  }
  return ghost;
}

}  // namespace updraft
