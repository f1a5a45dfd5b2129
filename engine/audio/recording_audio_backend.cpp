/*
 * Adds a log of successful starts on top of the null backend, which still does all the voice
 * bookkeeping.
 */
#include "engine/audio/recording_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"

namespace updraft {

VoiceId RecordingAudioBackend::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
  VoiceId voice = NullAudioBackend::Start(clip, params);
  // A refused start returns 0 and leaves no entry.
  if (voice) played_.push_back({clip, params});
  return voice;
}

int RecordingAudioBackend::PlayedCount(std::string_view clipName) const {
  int n = 0;
  for (const Played& p : played_)
    if (p.clip && p.clip->name() == clipName) ++n;
  return n;
}

RecordingAudioBackend& RecordingAudioBackend::Install(World& world) {
  auto backend = std::make_unique<RecordingAudioBackend>();
  // Taken before the move, which empties `backend`; the object itself stays at the same address.
  RecordingAudioBackend& installed = *backend;
  AudioSystem::Of(world).SetBackend(std::move(backend));
  return installed;
}

}  // namespace updraft
