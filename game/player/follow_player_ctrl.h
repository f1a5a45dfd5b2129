#pragma once
// FollowPlayerCtrl: keeps its object 25 units higher above the followed
// object than it started, smoothing toward that point in every physics step.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;

class FollowPlayerCtrl : public Behaviour {
 public:
  /// Extra height over the starting gap, world units.
  static constexpr float kExtraHeight = 25;

  /// The object to follow. Setting; nothing moves while it is empty.
  Ref<GameObject> playerObject;
  /// Target height above the followed object, world units; computed at start.
  float yOffset = 0;
  /// The smoothing's carried velocity, world units per second.
  Vector3 velocity{0, 0, 0};

 protected:
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace updraft
