#include "engine/rig/camera_brain.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_rig_system.h"

namespace updraft {

VirtualCamera* CameraBrain::ActiveVirtualCamera() const { return CameraRigSystem::Of(world()).ActiveVirtualCamera(); }

void CameraBrain::Awake() { CameraRigSystem::Of(world()); }
void CameraBrain::OnEnable() {
  camera_ = GetComponent<Camera>();
  CameraRigSystem::Of(world()).AddBrain(*this);
}
void CameraBrain::OnDisable() { CameraRigSystem::Of(world()).RemoveBrain(*this); }

}  // namespace updraft
