#pragma once
// The camera's part of the game scene: the main camera with its rig brain,
// parallax watcher, screen ripple and the gradient background as its child;
// the virtual camera that follows the character (axis lock, pixel rounding,
// shake); the rink that frames the field and sets the view's width; and the
// parallax layers. The tuning comes from content/camera.json (CameraContentData).
#include "content/camera_content.h"

namespace updraft {

class GameObject;
class World;

struct GameCameraObjects {
  GameObject* mainCamera = nullptr;
  /// The virtual camera object carrying CameraAxisLockCtrl (the spawner's `vcam`).
  GameObject* vcam = nullptr;
  /// The object whose sprite spans the playing field (the spawner's `rink`).
  GameObject* rink = nullptr;
};

/// Adds every camera and background object to the scene being built, framed,
/// coloured and layered as `content` says. Use it in place of AddMainCamera
/// in the game scene.
GameCameraObjects AddGameCameraObjects(World& world, const CameraContentData& content);

}  // namespace updraft
