/*
 * Makes the virtual camera on the same object rebuild its extension list whenever an extension is
 * enabled or disabled.
 */
#include "engine/rig/camera_extension.h"

#include "engine/core/game_object.h"
#include "engine/rig/virtual_camera.h"

namespace updraft {

VirtualCamera* CameraExtension::virtualCamera() const { return GetComponent<VirtualCamera>(); }

void CameraExtension::OnEnable() {
  if (VirtualCamera* v = virtualCamera()) v->RefreshExtensions();
}

void CameraExtension::OnDisable() {
  if (VirtualCamera* v = virtualCamera()) v->RefreshExtensions();
}

}  // namespace updraft
