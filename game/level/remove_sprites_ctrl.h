#pragma once
// RemoveSpritesCtrl, the remover below the camera, on the object tagged
// "SpriteDestroyer". After every frame's work it moves to `offsetY` below the
// bottom edge of the view, so the level left behind runs into it. Whatever
// touches it is deactivated (a part of a composite whose parent carries the
// same tag takes the parent with it; objects at the root are left alone);
// pooled objects stay in their pools. The character touching it is
// deactivated and the run ends.
//
// Its object needs a Dynamic Rigidbody2D with gravityScale 0 and a trigger
// collider: only a dynamic body meets the static and kinematic colliders of
// the level. Both trigger entries and solid contacts are handled.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;
class VirtualCamera;

class RemoveSpritesCtrl : public Behaviour {
 public:
  /// Added to the height of the view's bottom edge, world units.
  float offsetY = -4;

 protected:
  void LateUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void Remove(GameObject& touching);

  /// The camera's world y at the remover's last move.
  float lastVertPos = 0;
  Ref<VirtualCamera> vcam;
};

}  // namespace updraft
