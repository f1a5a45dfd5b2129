#include "game/flow/music_ctrl.h"

#include "engine/audio/audio_source.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/music_hold.h"

namespace updraft {

void MusicCtrl::Update() {
  AudioManagerCtrl* player = AudioManagerCtrl::instance;
  if (!player) return;
  for (const AudioManagerCtrl::Sound& s : player->sounds) {
    if (s.name != soundName) continue;
    AudioSource* source = s.source.Get();
    if (!source) return;
    if (!player->isAudioOn) {
      if (source->isPlaying() || source->isPaused()) source->Stop();
    } else if (MusicHold::instance && MusicHold::instance->holdsMusic()) {
      // A video has the sound; the tune waits where it was.
      if (source->isPlaying()) source->Pause();
    } else if (source->isPaused()) {
      source->UnPause();
    } else if (!source->isPlaying()) {
      player->Play(soundName);
    }
    return;
  }
}

}  // namespace updraft
