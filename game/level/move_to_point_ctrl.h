#pragma once
// MoveToPointCtrl, closing walls: once the behaviour's height (plus
// `animOffset`) is below the top edge of the view, each object of
// `gameObjects` slides toward the target from its side and stops with its
// near edge `offset` units from the target's x, at the target's height. An
// object exactly at the target's x goes to the left side. Each object goes
// back to where it stood when built whenever the behaviour is enabled again, so
// a trap the pool hands out again starts open and closes again.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"

namespace updraft {

class GameObject;
class SpriteRenderer;
class VirtualCamera;

class MoveToPointCtrl : public Behaviour {
 public:
  /// The objects that close in; each needs a SpriteRenderer (its width). Setting.
  std::vector<Ref<GameObject>> gameObjects;
  /// The point they close in on. Setting.
  Ref<GameObject> targetPointGameObj;
  /// World units per second. Setting.
  float speed = 0;
  /// Gap between each object's near edge and the target's x, world units.
  float offset = 1;
  /// Added to the behaviour's own height before it is compared with the view's top edge. Setting.
  float animOffset = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  /// Each object's local position once the trap is built (taken at awake,
  /// so that a trap first handed out in play allocates nothing).
  std::vector<Vector3> startPositions_;
  /// Each object's renderer (sized at awake too).
  std::vector<ComponentOn<SpriteRenderer>> renderers_;
  /// The full visible height, taken once with the camera.
  float cameraHeight = 0;
  Ref<VirtualCamera> vcam;
};

}  // namespace updraft
