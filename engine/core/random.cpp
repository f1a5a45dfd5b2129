#include "engine/core/random.h"

namespace updraft {

Random::Random() {
  std::random_device device;
  engine_.seed(device());
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
  std::uint64_t pick = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Value() {
  return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Guard the ends against rounding so both stay reachable and never overshoot.
  if (t == 1.0f) return maxInclusive;
  if (minInclusive <= maxInclusive) return v > maxInclusive ? maxInclusive : v;
  return v < maxInclusive ? maxInclusive : v;
}

}  // namespace updraft
