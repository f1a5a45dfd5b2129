#pragma once
// The ways out after a landing the planner has worked out, kept from frame to
// frame. A launch's way out depends only on where it starts and on what
// stands around its column (and, with a moving hazard there, on when), so a
// landing met again, the same place with nothing changed around it, is not
// worked out again: consecutive frames try nearly the same landings.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace updraft {

class BotEscapeCache {
 public:
  struct Key {
    /// A digest of the launch (its start, its speed) and of everything around its column.
    std::uint64_t around = 0;
    /// The landing's x in 1/64 units, the frame it lands in (in fours; -1
    /// with nothing moving around), the way the first step after it goes.
    std::int32_t x = 0;
    std::int16_t frame = 0;
    std::int8_t firstDir = 0;

    bool operator==(const Key& o) const {
      return around == o.around && x == o.x && frame == o.frame && firstDir == o.firstDir;
    }
  };

  BotEscapeCache() : entries_(kSize) {}

  /// The room a way out was found with, or -1 when not known.
  int Find(const Key& key) {
    const std::size_t at = Slot(key);
    for (std::size_t i = 0; i < kProbes; ++i) {
      Entry& e = entries_[(at + i) & (kSize - 1)];
      if (e.full && e.key == key) {
        e.usedAt = frame_;
        return e.room;
      }
    }
    return -1;
  }

  void Put(const Key& key, int room) {
    const std::size_t at = Slot(key);
    Entry* oldest = &entries_[at];
    for (std::size_t i = 0; i < kProbes; ++i) {
      Entry& e = entries_[(at + i) & (kSize - 1)];
      if (!e.full || e.key == key) {
        oldest = &e;
        break;
      }
      if (e.usedAt < oldest->usedAt) oldest = &e;
    }
    *oldest = {key, frame_, static_cast<std::int8_t>(room), true};
  }

  /// A new frame: what goes unused longest makes room first.
  void NextFrame() { ++frame_; }
  /// Forgets everything (another game, another model).
  void Clear() {
    for (Entry& e : entries_) e.full = false;
  }

  /// Folds `bytes` of `data` into the digest `h` (FNV-1a).
  static std::uint64_t Fold(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
  }
  static constexpr std::uint64_t kEmptyDigest = 0xcbf29ce484222325ull;

 private:
  static constexpr std::size_t kSize = 4096;  // a power of two
  static constexpr std::size_t kProbes = 8;

  struct Entry {
    Key key;
    std::uint32_t usedAt = 0;
    std::int8_t room = 0;
    bool full = false;
  };

  static std::size_t Slot(const Key& k) {
    std::uint64_t h = k.around ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.x)) * 0x9e3779b97f4a7c15ull);
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint16_t>(k.frame)) << 8 | static_cast<std::uint8_t>(k.firstDir)) *
         0xc2b2ae3d27d4eb4full;
    return static_cast<std::size_t>(h ^ (h >> 29)) & (kSize - 1);
  }

  std::vector<Entry> entries_;
  std::uint32_t frame_ = 0;
};

}  // namespace updraft
