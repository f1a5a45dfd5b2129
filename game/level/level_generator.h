#pragma once
// LevelGenerator: rows of normal platforms (pool key "NormalPlatform") one
// world unit apart ahead of the character. A row holds one platform with
// probability one half, at one of the column positions `DiffXPos` with a
// jitter of up to `offset`. It builds 40 rows when it starts, then one row
// per frame while the next row is less than 50 units above the character.
// The pool must have filled before it starts.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;

class LevelGenerator : public Behaviour {
 public:
  static constexpr int kRowsAtStart = 40;
  /// Rows reach this far above the character, world units.
  static constexpr float kRowsAhead = 50;

  /// y: height of the next row; z: depth of every platform; x unused. Setting.
  Vector3 lastObjectSpawnerPos{0, 0, 0};
  /// The character whose height drives the rows. Setting.
  Ref<GameObject> playerObject;
  /// World x of each column slot; at least one. Setting.
  std::vector<float> DiffXPos;
  /// Half-width of the horizontal jitter, world units.
  float offset = 0.5f;
  /// Slots used in the row being built (one per slot of DiffXPos).
  std::vector<bool> xPosMapping;

 protected:
  void Start() override;
  void Update() override;

 private:
  /// Builds one row; false when it could not (no columns, no pool).
  bool BuildRow();
  float FetchRandomXPos();
};

}  // namespace updraft
