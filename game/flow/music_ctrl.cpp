#include "game/flow/music_ctrl.h"

#include "engine/audio/audio_source.h"
#include "game/flow/audio_manager_ctrl.h"

namespace updraft {

void MusicCtrl::Update() {
  AudioManagerCtrl* player = AudioManagerCtrl::instance;
  if (!player) return;
  for (const AudioManagerCtrl::Sound& s : player->sounds) {
    if (s.name != soundName) continue;
    AudioSource* source = s.source.Get();
    if (!source) return;
    if (player->isAudioOn && !source->isPlaying()) player->Play(soundName);
    else if (!player->isAudioOn && source->isPlaying()) source->Stop();
    return;
  }
}

}  // namespace updraft
