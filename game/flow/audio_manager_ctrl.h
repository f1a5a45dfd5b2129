#pragma once
// AudioManagerCtrl, the sound player: plays the named entries of its sound
// table with a little random spread of volume and pitch, and remembers on the
// device (preference "isAudioOn") whether sound is switched on. One object
// that survives scene loads, reached through `instance`.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class AudioClip;
class AudioMixerGroup;
class AudioSource;

class AudioManagerCtrl : public Behaviour {
 public:
  /// One entry of the sound table. Every field is a setting of the scene.
  struct Sound {
    /// The name Play looks for (exact, case-sensitive).
    std::string name;
    /// The sound; an entry without one plays nothing.
    std::shared_ptr<AudioClip> clip;
    /// Base volume, 0 to 1.
    float volume = 0.75f;
    /// Relative spread of the volume: each play draws a factor in [1 - v/2, 1 + v/2].
    float volumeVariance = 0.1f;
    /// Base pitch, 1 = unchanged.
    float pitch = 1;
    /// Relative spread of the pitch, as for the volume.
    float pitchVariance = 0.1f;
    /// The source repeats the clip.
    bool loop = false;
    /// The source that plays this entry, added to the player's object at set-up.
    Ref<AudioSource> source;
  };

  /// The preference key of the sound switch: 1 on, 0 off, absent on.
  static constexpr const char* kAudioOnKey = "isAudioOn";

  /// The surviving sound player, or nullptr. Cleared when it is destroyed.
  static inline AudioManagerCtrl* instance = nullptr;

  /// Output group of every entry's source. Setting.
  std::shared_ptr<AudioMixerGroup> mixerGroup;
  /// The sound table, in the order Play searches it. Set before the object wakes.
  std::vector<Sound> sounds;
  /// Sound is switched on; read from the preference when the player starts.
  bool isAudioOn = true;

  /// isAudioOn := the stored preference (absent: true).
  void getisAudioOn();
  /// Switches sound on or off and stores the choice. Sounds already playing go on.
  void setIsAudioOn(bool isaudioBtnOn);
  /// Plays the first entry named `sound` from the start (cutting off that
  /// entry's previous play), its volume and pitch drawn anew from the shared
  /// generator. With sound off nothing happens; an unknown name logs the
  /// warning "Sound: <name> not found!". No heap allocation on the found path.
  void Play(std::string_view sound);
  /// Play on the surviving player (`instance`); nothing without one.
  static void PlayOnInstance(std::string_view sound);

 protected:
  /// Registers the first player as `instance` (a later copy destroys its own
  /// object at the end of the frame) and adds one source per table entry.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace updraft
