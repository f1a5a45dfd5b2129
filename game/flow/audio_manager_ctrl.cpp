/*
 * Gives the sound table's entries an audio source apiece when the object wakes, then plays them by
 * name on those sources. Because a source serves a single entry, different sounds can overlap,
 * while repeating one restarts it. The sound switch is read from the preferences at start and
 * tested before a play request does anything else.
 */
#include "game/flow/audio_manager_ctrl.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/run_event_log.h"
#include "game/flow/singleton.h"

namespace updraft {

void AudioManagerCtrl::Awake() {
  Singleton<AudioManagerCtrl>::RegisterSurviving(*this);
  for (Sound& s : sounds) {
    AudioSource& source = gameObject().AddComponent<AudioSource>();
    source.clip = s.clip;
    source.loop = s.loop;
    source.outputAudioMixerGroup = mixerGroup;
    s.source = source;
  }
}

void AudioManagerCtrl::Start() { getisAudioOn(); }

void AudioManagerCtrl::OnDestroy() { Singleton<AudioManagerCtrl>::Clear(*this); }

void AudioManagerCtrl::getisAudioOn() {
  Prefs& prefs = world().prefs();
  isAudioOn = prefs.HasKey(kAudioOnKey) ? prefs.GetInt(kAudioOnKey) != 0 : true;
}

void AudioManagerCtrl::setIsAudioOn(bool isaudioBtnOn) {
  isAudioOn = isaudioBtnOn;
  world().prefs().SetInt(kAudioOnKey, isaudioBtnOn ? 1 : 0);
}

void AudioManagerCtrl::Play(std::string_view sound) {
  if (!isAudioOn) return;
  for (Sound& s : sounds) {
    if (s.name != sound) continue;
    if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Sound, sound);
    Random& random = world().effectsRandom();
    // With a variance of 0.1 the draw lies between -0.05 and 0.05, so a base volume of 0.75 ends
    // between 0.7125 and 0.7875.
    const float a = random.Range(-s.volumeVariance / 2.0f, s.volumeVariance / 2.0f);
    const float b = random.Range(-s.pitchVariance / 2.0f, s.pitchVariance / 2.0f);
    // The log entry and both random draws come before this test, so neither depends on the source
    // still existing.
    if (AudioSource* source = s.source.Get()) {
      source->volume = s.volume * (1.0f + a);
      source->pitch = s.pitch * (1.0f + b);
      source->Play();
    }
    return;
  }
  Log::Warning("Sound: " + std::string(sound) + " not found!");
}

void AudioManagerCtrl::PlayOnInstance(std::string_view sound) {
  if (instance) instance->Play(sound);
}

}  // namespace updraft
