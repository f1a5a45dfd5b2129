#pragma once
// MusicCtrl: keeps the background music of the sound table playing while
// sound is switched on, and silent while it is off; while a rewarded video
// is on screen the music pauses, and goes on from there after it. The music's source sits
// on the sound player, which survives scene loads, so the tune runs on
// seamlessly from one scene to the next; each scene carries its own MusicCtrl.
#include <string>

#include "engine/core/behaviour.h"

namespace updraft {

class MusicCtrl : public Behaviour {
 public:
  /// The looping entry of the sound player's table to keep playing. Setting.
  std::string soundName = "Music";

 protected:
  /// Starts, pauses, resumes or stops the music to match the sound switch and
  /// the ad on screen (cheap: a few flag reads once the music runs). Without a sound player or the entry nothing happens.
  void Update() override;
};

}  // namespace updraft
