#pragma once
// AnimationCurve: a curve through keys (time, value) with flat tangents, so
// it eases in and out of every key (cubic Hermite with zero slopes). Before
// the first key it holds the first value, after the last key the last one.
#include <vector>

namespace updraft {

class AnimationCurve {
 public:
  struct Keyframe {
    float time = 0;
    float value = 0;
  };

  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time.
  AnimationCurve(std::vector<Keyframe> keys);

  /// The curve's value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace updraft
