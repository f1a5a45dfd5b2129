/*
 * Compares heights alone, with the limit included: for a camera at y 100, an object at y 20 or
 * lower is deactivated.
 */
#include "game/player/switch_off_below_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace updraft {

void SwitchOffBelowCamera(GameObject& object) {
  Camera* camera = Camera::main(object.world());
  if (!camera) return;
  if (object.transform().position().y <= camera->transform().position().y - kSwitchOffBelowCamera)
    object.SetActive(false);
}

}  // namespace updraft
