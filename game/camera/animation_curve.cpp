/*
 * Orders the keys once at construction so that each evaluation can binary-search the segment
 * around a time and blend its two end values.
 */
#include "game/camera/animation_curve.h"

#include <algorithm>

namespace updraft {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys that share a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The end checks leave a time strictly between first and last key, so `next` and `next - 1` both
  // exist.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  // Keys (0, 0.5) and (0.05, 1) at time 0.025: s = 0.5, weight 0.5, result 0.75.
  const float s = (time - a.time) / span;
  // Hermite basis with both tangents 0.
  return a.value + (b.value - a.value) * (s * s * (3.0f - 2.0f * s));
}

}  // namespace updraft
