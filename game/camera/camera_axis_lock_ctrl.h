#pragma once
// CameraAxisLockCtrl: an extension of the game's virtual camera. It makes the
// registered character the camera's follow target, holds one axis of the
// camera's position at a fixed value after every body stage, and eases the
// framing body's target screen height towards the value the flight asks for.
#include "engine/core/handle.h"
#include "engine/rig/camera_extension.h"

namespace updraft {

class GameObject;
class VirtualCamera;

class CameraAxisLockCtrl : public CameraExtension {
 public:
  /// The rig's active virtual camera, looked up every frame until found, then kept.
  Ref<VirtualCamera> vcam;
  /// Lock the camera's Z position to this value (world units; the held axis is `axis`).
  float position = 0;
  /// Axis can have certain values x,y,z: 'x' holds x, 'y' holds y, any other
  /// character holds the depth.
  char16_t axis = u'y';
  /// The character to follow; registered by the character spawner.
  Ref<GameObject> player;
  /// Target screen height of the framing body (fraction from the top edge).
  /// Copied from the framing body when `vcam` is first found.
  float m_ScreenY_target_pos = 0;
  /// Progress of the current screen-height ease. Shared by every instance
  /// and kept across scene loads; only the snap at the end of an ease resets it.
  static float t;

  /// Registers the character; the next per-frame step makes it the follow target.
  void SetupPlayerObject(GameObject* playerObj);
  /// Sets the screen height the framing body eases to; nothing else.
  void ChangeYscreenOffset(float offset);

  /// After the body stage: holds `axis` of the raw position at `position`.
  /// Other stages: nothing.
  void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraState& state,
                                 float deltaTime) override;

 protected:
  /// Finds the virtual camera, sets the follow target, advances the ease by
  /// the frame's game time (so a pause stops it).
  void LateUpdate() override;
};

}  // namespace updraft
