#pragma once
// The silent backend that also keeps a list of every voice it started, so
// tests and tools can ask what was played (which clip, how loud, how high)
// without a device or the log. The list only grows: meant for bounded runs,
// not for a whole session.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/null_audio_backend.h"

namespace updraft {

class World;

class RecordingAudioBackend : public NullAudioBackend {
 public:
  /// One started voice, as it was asked for.
  struct Played {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
  };

  const char* name() const override { return "recording"; }
  /// As the null backend; a voice that starts is appended to played().
  VoiceId Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;

  /// Every voice started since the backend was made or cleared, in order.
  const std::vector<Played>& played() const { return played_; }
  /// How many of them played a clip named `clipName` (AudioClip::name()).
  int PlayedCount(std::string_view clipName) const;
  /// Forgets the list; voices sounding now go on.
  void ClearPlayed() { played_.clear(); }

  /// Installs a fresh recording backend in `world`'s audio system (stopping
  /// what plays on the old one) and returns it; it lives as long as the
  /// system keeps it.
  static RecordingAudioBackend& Install(World& world);

 private:
  std::vector<Played> played_;
};

}  // namespace updraft
