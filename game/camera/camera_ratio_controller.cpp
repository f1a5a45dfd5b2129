#include "game/camera/camera_ratio_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"
#include "game/camera/mesh_generator.h"

namespace updraft {

void CameraRatioController::LateUpdate() {
  // A browser on a phone changes its height whenever its bars come and go;
  // a fixed size would then show more or less than the rink's width.
  if (VirtualCamera* fitted = vcam.Get()) {
    const Screen& screen = world().screen();
    if (screen.width == fittedWidth_ && screen.height == fittedHeight_) return;
    if (screen.width <= 0 || screen.height <= 0) return;
    Fit(*fitted);
    return;
  }
  Camera* main = Camera::main(world());
  CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
  VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
  if (!active || !active->hasFramingBody()) return;
  // A minimised window reports no pixels; fitting then would divide by zero.
  const Screen& screen = world().screen();
  if (screen.width <= 0 || screen.height <= 0) return;
  vcam = active;
  Fit(*active);
}

void CameraRatioController::Fit(VirtualCamera& active) {
  const Screen& screen = world().screen();
  fittedWidth_ = screen.width;
  fittedHeight_ = screen.height;
  const SpriteRenderer* field = rink.Get();
  const float w = field ? field->bounds().size().x : 0.0f;
  if (w > 0) {
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    active.lens.orthographicSize = ((w * H) / W) * 0.5f;
  }
  if (GameObject* background = backgroundMeshGenerator.Get())
    if (auto* generator = background->GetComponent<MeshGenerator>()) generator->CreateBackgroundMesh();
}

}  // namespace updraft
