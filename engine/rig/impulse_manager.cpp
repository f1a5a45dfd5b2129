#include "engine/rig/impulse_manager.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/math/portable_math.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

constexpr float kTwoPi = 6.2831853f;

// Length in seconds from the start, not a point in time; negative parts count as zero. The default
// definition gives 0.15 + 0.25 = 0.4.
double EndOf(const ImpulseDefinition& d) {
  return static_cast<double>(std::fmax(d.impulseDuration, 0.0f)) + std::fmax(d.decayTime, 0.0f);
}

}  // namespace FILE_LOCAL
}  // namespace

void ImpulseManager::Add(const ImpulseDefinition& definition, Vector3 velocity, double gameTime, double unscaledTime,
                         Random& random) {
  int slot = count_;
  if (count_ == kCapacity) {
    // Full: the impulse nearest its end gives way.
    slot = 0;
    for (int i = 1; i < count_; ++i)
      if (impulses_[i].start + FILE_LOCAL::EndOf(impulses_[i].definition) < impulses_[slot].start + FILE_LOCAL::EndOf(impulses_[slot].definition))
        slot = i;
  } else {
    ++count_;
  }
  Impulse& imp = impulses_[static_cast<std::size_t>(slot)];
  imp.definition = definition;
  imp.velocity = velocity;
  imp.start = definition.ignoreTimeScale ? unscaledTime : gameTime;
  for (float& p : imp.phase) p = random.Range(0.0f, FILE_LOCAL::kTwoPi);
}

Vector3 ImpulseManager::GetImpulse(double gameTime, double unscaledTime) {
  Vector3 sum{0, 0, 0};
  for (int i = 0; i < count_; ++i) {
    Impulse& imp = impulses_[static_cast<std::size_t>(i)];
    const ImpulseDefinition& d = imp.definition;
    const double now = d.ignoreTimeScale ? unscaledTime : gameTime;
    const double t = now - imp.start;
    const double end = FILE_LOCAL::EndOf(d);
    if (t >= end) {
      impulses_[static_cast<std::size_t>(i)] = impulses_[static_cast<std::size_t>(count_ - 1)];
      --count_;
      --i;
      continue;
    }
    if (t < 0) continue;
    float envelope = 1.0f;
    const float hold = std::fmax(d.impulseDuration, 0.0f);
    if (t > hold) {
      const float u = static_cast<float>((t - hold) / (end - hold));
      envelope = 1.0f - u * u * (3.0f - 2.0f * u);
    }
    const float w = FILE_LOCAL::kTwoPi * d.frequencyGain * static_cast<float>(t);
    // Two incommensurate sines per axis: irregular, smooth, within [-1, 1].
    const float along = 0.6f * mathf::Sin(w + imp.phase[0]) + 0.4f * mathf::Sin(1.73f * w + imp.phase[1]);
    const float across = 0.6f * mathf::Sin(1.31f * w + imp.phase[2]) + 0.4f * mathf::Sin(2.19f * w + imp.phase[3]);
    const Vector3 perpendicular{-imp.velocity.y, imp.velocity.x, 0};
    sum += (imp.velocity * along + perpendicular * (0.3f * across)) * (d.amplitudeGain * envelope);
  }
  return sum;
}

}  // namespace updraft
