#include "game/camera/camera_axis_lock_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Share of the frame time added to the ease's progress each frame.
constexpr float kEaseRate = 0.05f;
// Progress past which the ease snaps to its target (about 4 s of summed frame time).
constexpr float kEaseSnap = 0.2f;

}  // namespace FILE_LOCAL
}  // namespace

float CameraAxisLockCtrl::t = 0;

void CameraAxisLockCtrl::SetupPlayerObject(GameObject* playerObj) { player = playerObj; }

void CameraAxisLockCtrl::ChangeYscreenOffset(float offset) { m_ScreenY_target_pos = offset; }

void CameraAxisLockCtrl::LateUpdate() {
  VirtualCamera* camera = vcam.Get();
  if (!camera) {
    Camera* main = Camera::main(world());
    CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
    VirtualCamera* active = brain ? brain->ActiveVirtualCamera() : nullptr;
    if (!active || !active->hasFramingBody()) return;
    vcam = active;
    camera = active;
    m_ScreenY_target_pos = camera->framing().m_ScreenY;
  }
  GameObject* character = player.Get();
  if (!character || character->isDestroyed()) return;
  camera->Follow = character;

  FramingTransposer& framing = camera->framing();
  if (framing.m_ScreenY == m_ScreenY_target_pos) return;
  // Each step closes a share t of the gap, so a paused frame must not step at
  // all: with t unchanged it would still pull the height on.
  const float dt = world().time().deltaTime();
  if (dt <= 0) return;
  t += dt * FILE_LOCAL::kEaseRate;
  framing.m_ScreenY = mathf::Lerp(framing.m_ScreenY, m_ScreenY_target_pos, t);
  if (t > FILE_LOCAL::kEaseSnap) {
    framing.m_ScreenY = m_ScreenY_target_pos;
    t = 0;
  }
}

void CameraAxisLockCtrl::PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) {
  if (stage != CameraStage::Body) return;
  if (axis == u'y')
    state.rawPosition.y = position;
  else if (axis == u'x')
    state.rawPosition.x = position;
  else
    state.rawPosition.z = position;
}

}  // namespace updraft
