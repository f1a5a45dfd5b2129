#pragma once
// The world's audio: the backend, the master volume, and the bookkeeping of
// which source plays on which voice. Headless by default (the null backend);
// the app installs a device backend (see backend/openal_backend.h) before
// anything plays. Main thread only.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/system.h"

namespace updraft {

class AudioSource;
class World;

class AudioSystem : public System {
 public:
  /// The most sources that play at once; Play on more logs a warning and
  /// plays nothing.
  static constexpr int kMaxPlayingSources = 64;

  AudioSystem();
  ~AudioSystem() override;

  /// The world's audio system, made on first use with the null backend.
  static AudioSystem& Of(World& world);

  /// Replaces the backend. Sources playing on the old one are stopped first.
  /// A null `backend` installs a fresh null backend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }

  /// The listener's gain, 0 to 1 (clamped): scales everything heard. Default 1.
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  /// Sources holding a voice now (playing or paused), in the order they started.
  const std::vector<AudioSource*>& activeSources() const { return active_; }

  // System phases: advance the backend on real time and free finished
  // voices at the start of the frame; push field changes at its end.
  int order() const override { return 50; }
  void EarlyFrame(World& world) override;
  void EndFrame(World& world) override;

 private:
  friend class AudioSource;
  VoiceId StartVoice(AudioSource& source);
  void StopVoice(AudioSource& source);
  void Sync(AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> active_;
  float masterVolume_ = 1;
  bool warnedFull_ = false;
};

}  // namespace updraft
