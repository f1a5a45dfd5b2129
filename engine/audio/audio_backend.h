#pragma once
// What the audio system asks of a sound device. A voice is one playing clip;
// the system owns the bookkeeping of which source holds which voice, the
// backend only mixes. Main thread only.
#include <cstdint>
#include <memory>

namespace updraft {

class AudioClip;

/// Names a voice of a backend; 0 is no voice. Ids are not reused while the
/// backend lives, so a stale id is simply unknown.
using VoiceId = std::uint32_t;

/// How a voice starts. Gain is linear (0 silent, 1 full), pitch the playback
/// rate (1 unchanged, 2 twice as fast and an octave up).
struct VoiceParams {
  float gain = 1;
  float pitch = 1;
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// A short name for logs ("null", "OpenAL").
  virtual const char* name() const = 0;

  /// Starts `clip` from its first sample. Returns 0 (and plays nothing) when
  /// the clip is empty or no voice is free. The voice keeps the clip alive
  /// until it is stopped.
  virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
  /// Ends the voice and frees it; its id is unknown from now on.
  virtual void Stop(VoiceId voice) = 0;
  /// Holds the voice at its position (true) or lets it go on (false).
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  /// True while the voice sounds: false once a non-looping clip has played
  /// through, while paused, and for unknown ids.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Position in the clip in seconds (clip time, so at pitch 2 it runs twice
  /// as fast as real time); 0 for unknown ids.
  virtual double Position(VoiceId voice) const = 0;

  /// The listener's gain: every voice is heard at its gain times this.
  virtual void SetListenerGain(float gain) = 0;

  /// Once per frame, with the real (unscaled) seconds since the previous frame.
  virtual void Update(double unscaledDeltaSeconds) = 0;
};

}  // namespace updraft
