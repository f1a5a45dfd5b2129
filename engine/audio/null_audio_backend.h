#pragma once
// The silent backend: no device, exact bookkeeping. Each voice's position
// advances by real (unscaled) frame time times its pitch, so a non-looping
// clip stops at its length divided by its pitch just as on a device. Used
// headless, in tests (which read the voices back) and whenever no device
// can be opened.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace updraft {

class NullAudioBackend : public AudioBackend {
 public:
  /// What one live voice is doing, for tests and tools.
  struct VoiceState {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    /// Played through (non-looping); stays listed until stopped.
    bool finished = false;
    /// Seconds into the clip.
    double position = 0;
  };

  // Room for a busy moment's voices, so starting a sound in play allocates nothing.
  NullAudioBackend() { voices_.reserve(64); }

  const char* name() const override { return "null"; }
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  bool IsPlaying(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetListenerGain(float gain) override { listenerGain_ = gain; }
  void Update(double unscaledDeltaSeconds) override;

  /// The live voice `voice`, or nullptr.
  const VoiceState* Find(VoiceId voice) const;
  /// Every voice started and not yet stopped, in start order.
  const std::vector<VoiceState>& voices() const { return voices_; }
  /// Voices that are sounding now (not paused, not finished).
  int playingCount() const;
  float listenerGain() const { return listenerGain_; }
  /// Voices started since the backend was made.
  int startCount() const { return startCount_; }

 private:
  VoiceState* FindMutable(VoiceId voice);

  std::vector<VoiceState> voices_;
  VoiceId nextId_ = 1;
  float listenerGain_ = 1;
  int startCount_ = 0;
};

}  // namespace updraft
