/*
 * Multiplies clamped volumes from a group up its parents: 0.5 under 0.8 gives 0.4; 3 counts as 1.
 */
#include "engine/audio/audio_mixer_group.h"

namespace updraft {

float AudioMixerGroup::effectiveVolume() const {
  float gain = 1;
  const AudioMixerGroup* group = this;
  for (int depth = 0; group && depth < kMaxDepth; ++depth, group = group->parent.get()) {
    float v = group->volume;
    gain *= v < 0 ? 0 : (v > 1 ? 1 : v);
  }
  return gain;
}

}  // namespace updraft
