#include "game/level/view_height.h"

#include "engine/rig/camera_rig_system.h"
#include "engine/rig/virtual_camera.h"

namespace updraft {

VirtualCamera* ActiveViewHeight(World& world, float& height) {
  VirtualCamera* camera = CameraRigSystem::Of(world).ActiveVirtualCamera();
  if (camera) height = camera->lens.orthographicSize * 2.0f;
  return camera;
}

}  // namespace updraft
