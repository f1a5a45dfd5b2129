#pragma once
// CameraRatioController: once per scene load, fits the game's virtual camera
// to the screen so that the visible width is exactly the rink's width, then
// has the background gradient built to that view. Later changes of the
// screen size are not followed until the scene loads again.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;
class SpriteRenderer;
class VirtualCamera;

class CameraRatioController : public Behaviour {
 public:
  /// The sprite that frames the playing field; the width of its bounds is
  /// the width the screen must show. Empty (or of no width): the virtual
  /// camera keeps its configured size.
  Ref<SpriteRenderer> rink;
  /// The background object with the MeshGenerator; without one nothing is built.
  Ref<GameObject> backgroundMeshGenerator;
  /// The virtual camera once fitted; set, the per-frame step does nothing.
  Ref<VirtualCamera> vcam;

 protected:
  /// Until it succeeds: needs the main camera's brain with an active framing
  /// virtual camera and a screen of non-zero size, else retries next frame.
  void LateUpdate() override;
};

}  // namespace updraft
