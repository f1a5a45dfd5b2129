#include "engine/rig/camera_rig_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"

namespace updraft {

CameraRigSystem& CameraRigSystem::Of(World& world) {
  return world.GetOrAddSystem<CameraRigSystem>();
}

void CameraRigSystem::AddVirtualCamera(VirtualCamera& vcam) {
  // Renewed on every call, even for a camera already listed, so the latest one enabled wins a tie
  // in priority.
  vcam.enableSerial_ = ++nextSerial_;
  if (std::find(vcams_.begin(), vcams_.end(), &vcam) == vcams_.end()) vcams_.push_back(&vcam);
}

void CameraRigSystem::RemoveVirtualCamera(VirtualCamera& vcam) {
  vcams_.erase(std::remove(vcams_.begin(), vcams_.end(), &vcam), vcams_.end());
}

void CameraRigSystem::AddBrain(CameraBrain& brain) {
  if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void CameraRigSystem::RemoveBrain(CameraBrain& brain) {
  brains_.erase(std::remove(brains_.begin(), brains_.end(), &brain), brains_.end());
}

VirtualCamera* CameraRigSystem::ActiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  // With priorities 10, 20 and 20 and serials 3, 1 and 2, the camera with serial 2 wins.
  for (VirtualCamera* v : vcams_)
    if (!best || v->priority > best->priority || (v->priority == best->priority && v->enableSerial_ > best->enableSerial_))
      best = v;
  return best;
}

void CameraRigSystem::LateFrame(World& world) {
  if (brains_.empty()) return;
  VirtualCamera* active = ActiveVirtualCamera();
  if (!active) return;
  // A camera that takes over cuts to its framing instead of damping in from a stale pose.
  if (lastActive_.Get() != active) active->PreviousStateIsValid(false);
  lastActive_ = active;

  const Screen& screen = world.screen();
  float aspect = screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
  active->UpdateCameraState(aspect, world.time().deltaTime());

  const CameraState& state = active->state();
  const Vector3 final = state.finalPosition();
  for (CameraBrain* brain : brains_) {
    Camera* camera = brain->camera();
    if (!camera) continue;
    Transform& t = camera->transform();
    t.SetPosition({final.x, final.y, t.position().z});
    camera->orthographicSize = state.lens.orthographicSize;
  }
}

}  // namespace updraft
