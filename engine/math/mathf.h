#pragma once
// Scalar helpers with the rounding rules the game relies on.
#include <cmath>
#include <cstdint>

namespace updraft::mathf {

constexpr float kEpsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Moves `current` toward `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
/// Drops the fraction (toward zero), as a float-to-int cast does.
inline std::int32_t Truncate(float v) { return static_cast<std::int32_t>(v); }
/// Rounds to the nearest integer; halves go to the even neighbour (banker's rounding).
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool Approximately(float a, float b) {
  float scale = std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), kEpsilon * 8);
  return std::fabs(b - a) < scale;
}

}  // namespace updraft::mathf
