#pragma once
// MusicHold: what may hold the game's music still while it has the sound.
// The ad controller (game/ads, above this folder) implements it for its
// videos and fills `instance` while it is the game's ad controller.
namespace updraft {

class MusicHold {
 public:
  /// The one holder, or nullptr. Main thread only.
  static inline const MusicHold* instance = nullptr;

  /// The music waits where it was while this is true.
  virtual bool holdsMusic() const = 0;

 protected:
  ~MusicHold() = default;
};

}  // namespace updraft
