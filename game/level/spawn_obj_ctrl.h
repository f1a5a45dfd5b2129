#pragma once
// SpawnObjCtrl, a spawn point: sits on a direct child of a level tile. Each
// time the level progression places the tile, it takes one object from the
// queue pool `platformType` and puts it at a random point of its rectangle,
// under the object tagged "SpawnerParent". A wings power-up (tag "Wings") it
// places flies until the level deadline (plus the buffer for the essential
// one of a power-up tile).
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;

class SpawnObjCtrl : public Behaviour {
 public:
  /// The rectangle, as offsets from the spawn point's world position (world units).
  float xMin = 0;
  float xMax = 0;
  float yMin = 0;
  float yMax = 0;
  /// Key of the queue pool to take from.
  std::string platformType;
  /// Turn the placed object to `rotationDegreeZ` degrees about z.
  bool rotateObj = false;
  float rotationDegreeZ = 0;

  /// Places one object: x drawn from [x + xMin, x + xMax], then y from
  /// [y + yMin, y + yMax], at the spawn point's depth. `currentLevelDuration`
  /// is the level deadline (game time, s); a placed wings power-up gets the
  /// flight (deadline + `buffer` − now) and `isEssentialWings`. Returns the
  /// object, or nullptr when the pool, the parent or the wings behaviour was
  /// missing (the object may already be placed in the last case).
  GameObject* SpawnObject(float currentLevelDuration, bool isEssentialWings, float buffer);
  /// Sets the world rotation of `target` to `degreeZ` degrees about z.
  static void RotateObject(float degreeZ, GameObject& target);

 protected:
  void Start() override;

 private:
  GameObject* SpawnerParent();
  Ref<GameObject> spawnerParent_;
  bool spawnerParentFound_ = false;
};

}  // namespace updraft
