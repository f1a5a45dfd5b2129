#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {
  active_.reserve(kMaxPlayingSources);
}

AudioSystem::~AudioSystem() {
  // The world destroys its objects first, so this is only a guard for sources
  // that somehow outlive it: they must not call back into a dead system.
  for (AudioSource* s : active_) {
    s->voice_ = 0;
    s->system_ = nullptr;
    s->paused_ = false;
  }
}

AudioSystem& AudioSystem::Of(World& world) {
  return world.GetOrAddSystem<AudioSystem>();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  while (!active_.empty()) StopVoice(*active_.back());
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  backend_->SetListenerGain(masterVolume_);
  warnedFull_ = false;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = volume > 0 ? (volume < 1 ? volume : 1) : 0;
  backend_->SetListenerGain(masterVolume_);
}

VoiceId AudioSystem::StartVoice(AudioSource& source) {
  if (static_cast<int>(active_.size()) >= kMaxPlayingSources) {
    if (!warnedFull_) Log::Warning("Audio: too many sources playing; '" + source.clip->name() + "' is not played");
    warnedFull_ = true;
    return 0;
  }
  VoiceParams params;
  params.gain = source.effectiveVolume();
  params.pitch = source.effectivePitch();
  params.loop = source.loop;
  VoiceId voice = backend_->Start(source.clip, params);
  if (!voice) return 0;
  source.voice_ = voice;
  source.system_ = this;
  source.paused_ = false;
  source.sentGain_ = params.gain;
  source.sentPitch_ = params.pitch;
  source.sentLoop_ = params.loop;
  active_.push_back(&source);
  return voice;
}

void AudioSystem::StopVoice(AudioSource& source) {
  backend_->Stop(source.voice_);
  auto it = std::find(active_.begin(), active_.end(), &source);
  if (it != active_.end()) active_.erase(it);
  if (static_cast<int>(active_.size()) < kMaxPlayingSources) warnedFull_ = false;
  source.voice_ = 0;
  source.system_ = nullptr;
  source.paused_ = false;
}

void AudioSystem::Sync(AudioSource& source) {
  float gain = source.effectiveVolume();
  float pitch = source.effectivePitch();
  // Exact comparison on purpose: only a real change needs a device call.
  if (gain != source.sentGain_) backend_->SetGain(source.voice_, source.sentGain_ = gain);
  if (pitch != source.sentPitch_) backend_->SetPitch(source.voice_, source.sentPitch_ = pitch);
  if (source.loop != source.sentLoop_) backend_->SetLoop(source.voice_, source.sentLoop_ = source.loop);
}

void AudioSystem::EarlyFrame(World& world) {
  backend_->Update(world.time().unscaledDeltaTime());
  // Free the voices of clips that have played through, newest first so the
  // erase inside StopVoice never skips an entry.
  for (std::size_t i = active_.size(); i-- > 0;) {
    AudioSource& s = *active_[i];
    if (!s.paused_ && !backend_->IsPlaying(s.voice_)) StopVoice(s);
  }
}

void AudioSystem::EndFrame(World&) {
  for (AudioSource* s : active_) Sync(*s);
}

}  // namespace updraft
