/*
 * Turns a component's fields into a voice on the world's AudioSystem and gives that voice back.
 * Play asks for a fresh voice, while Stop, disabling and destruction all end in ReleaseVoice. The
 * backend is reached through system_, which is set and cleared together with voice_, so each
 * method tests voice_ before it dereferences system_.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::ReleaseVoice() {
  if (voice_ && system_) system_->StopVoice(*this);
  voice_ = 0;
  system_ = nullptr;
  paused_ = false;
}

void AudioSource::Play() {
  if (!clip) {
    Log::Debug("AudioSource on '" + name() + "': Play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Debug("AudioSource on '" + name() + "': Play while inactive is ignored");
    return;
  }
  // Must come before StartVoice, which overwrites voice_: the old voice would keep sounding with
  // nothing left to stop it.
  ReleaseVoice();
  AudioSystem::Of(world()).StartVoice(*this);
}

void AudioSource::Stop() { ReleaseVoice(); }

void AudioSource::Pause() {
  // A clip that has played through keeps its voice until the next EarlyFrame, which skips paused
  // sources and so would not free it.
  if (!voice_ || paused_ || !system_->backend().IsPlaying(voice_)) return;
  system_->backend().SetPaused(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  system_->backend().SetPaused(voice_, false);
  paused_ = false;
}

bool AudioSource::isPlaying() const { return voice_ && system_->backend().IsPlaying(voice_); }

float AudioSource::time() const {
  return voice_ ? static_cast<float>(system_->backend().Position(voice_)) : 0.0f;
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0;
  // Written so that NaN reads as silence.
  float v = volume > 0 ? (volume < 1 ? volume : 1) : 0;
  return outputAudioMixerGroup ? v * outputAudioMixerGroup->effectiveVolume() : v;
}

float AudioSource::effectivePitch() const { return pitch > 0 ? (pitch < kMaxPitch ? pitch : kMaxPitch) : 0; }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { ReleaseVoice(); }

}  // namespace updraft
