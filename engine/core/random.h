#pragma once
// A uniform generator; the World owns two (gameplay's and the effects'). The
// game never seeds them; the platform may (tests, replays). Results are
// identical on every compiler and library, because no std distribution is used.
#include <cstdint>
#include <random>

namespace updraft {

class Random {
 public:
  /// Seeded from the system's entropy source.
  Random();
  explicit Random(std::uint32_t seed) { InitState(seed); }

  /// Restarts the sequence from `seed`.
  void InitState(std::uint32_t seed) { engine_.seed(seed); }
  /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive]; both ends can be drawn.
  float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1], both ends included.
  float Value();

 private:
  std::mt19937 engine_;
};

}  // namespace updraft
