#include "game/camera/shake_platform_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/rig/impulse_source.h"

namespace updraft {

void ShakePlatformCtrl::Start() { impulseDefinition = GetComponent<ImpulseSource>(); }

void ShakePlatformCtrl::ShakeCamera() {
  if (ImpulseSource* source = impulseDefinition.Get()) source->GenerateImpulse();
}

}  // namespace updraft
