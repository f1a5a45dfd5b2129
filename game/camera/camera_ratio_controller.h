#pragma once
// CameraRatioController: once per scene load, fits the game's virtual camera
// to the screen so that the visible width is exactly the rink's width, then
// has the background gradient built to that view; fits again whenever the
// screen changes size (a resized window, a phone browser's bars).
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
  /// The virtual camera once fitted; set, the per-frame step only refits
  /// after a change of the screen size.
  Ref<VirtualCamera> vcam;

 protected:
  /// Until it succeeds: needs the main camera's brain with an active framing
  /// virtual camera and a screen of non-zero size, else retries next frame.
  void LateUpdate() override;

 private:
  void Fit(VirtualCamera& active);
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace updraft
