#pragma once
// The shape of one camera impulse: a short, noisy displacement along the
// impulse's velocity that holds for `impulseDuration` and then fades out
// over `decayTime`, after which it is gone.

namespace updraft {

struct ImpulseDefinition {
  /// Scales the displacement: world units per unit of velocity at full strength.
  float amplitudeGain = 1.0f;
  /// Oscillations per second of the noise.
  float frequencyGain = 12.0f;
  /// Seconds at full strength.
  float impulseDuration = 0.15f;
  /// Seconds of the fade to zero after the full-strength part.
  float decayTime = 0.25f;
  /// Run on unscaled time (shakes while the game is paused); default: game time.
  bool ignoreTimeScale = false;
};

}  // namespace updraft
