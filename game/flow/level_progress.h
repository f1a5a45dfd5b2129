#pragma once
// LevelProgress: what the run's flow reads of the level progression, which
// sits above it (game/level/env_spwaner_ctrl.h implements it): the object it
// runs on and the level kind being played. The progression fills `instance`
// as it takes its own singleton, and empties it when it goes.
#include <cstdint>
#include <string_view>

namespace updraft {

class GameObject;

class LevelProgress {
 public:
  /// The level progression of the current scene, or nullptr. Main thread only.
  static inline LevelProgress* instance = nullptr;

  /// The object the progression runs on.
  virtual const GameObject& progressObject() const = 0;
  /// Index of the level kind being played, in the progression's own list.
  virtual std::int32_t currentLevel() const = 0;
  /// The name of the kind being played, as levels.json names it
  /// ("BasicLevel"); "" when the index is outside the list or the name is
  /// none of the known kinds. Static storage: it outlives the progression.
  virtual std::string_view currentLevelKind() const = 0;

 protected:
  ~LevelProgress() = default;
};

}  // namespace updraft
