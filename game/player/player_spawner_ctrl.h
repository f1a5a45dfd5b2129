#pragma once
// PlayerSpawnerCtrl: makes the character when the game scene starts and
// tells the run manager, the character's wrap behaviour (the rink) and the
// camera axis lock on `vcam` about it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

namespace updraft {

class GameObject;

class PlayerSpawnerCtrl : public Behaviour {
 public:
  /// Character templates; only the first is used. Empty: no character is made.
  std::vector<Template> playerobject;
  /// The object whose sprite spans the playing field.
  Ref<GameObject> rink;
  /// The virtual camera object carrying the camera axis lock.
  Ref<GameObject> vcam;

  /// The character made at start, or nullptr (none made, or gone since).
  GameObject* spawnedPlayer() const { return spawned_.Get(); }

 protected:
  void Start() override;

 private:
  Ref<GameObject> spawned_;
};

}  // namespace updraft
