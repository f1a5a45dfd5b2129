#pragma once
// MusicCtrl: keeps the background music of the sound table playing while
// sound is switched on, and silent while it is off. The music's source sits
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
  /// Starts or stops the music to match the sound switch (cheap: two flag reads
  /// once the music runs). Without a sound player or the entry nothing happens.
  void Update() override;
};

}  // namespace updraft
