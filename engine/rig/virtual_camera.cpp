#include "engine/rig/virtual_camera.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/rig/camera_extension.h"
#include "engine/rig/camera_rig_system.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// Exponential approach: `dampTime` seconds close 99 % of a gap.
float Damp(float amount, float dampTime, float deltaTime) {
  if (dampTime <= 0) return amount;
  if (deltaTime <= 0) return 0;
  constexpr float kLogResidual = 4.6051702f;  // -ln(0.01)
  return amount * (1.0f - std::exp(-kLogResidual * deltaTime / dampTime));
}

// How far the camera must move so that an offset `d` falls back inside [-below, above].
float OutsideZone(float d, float below, float above) {
  if (d > above) return d - above;
  if (d < -below) return d + below;
  return 0;
}

}  // namespace FILE_LOCAL
}  // namespace

void VirtualCamera::Awake() {
  CameraRigSystem::Of(world());
  RefreshExtensions();
}

void VirtualCamera::OnEnable() {
  previousValid_ = false;
  CameraRigSystem::Of(world()).AddVirtualCamera(*this);
}

void VirtualCamera::OnDisable() { CameraRigSystem::Of(world()).RemoveVirtualCamera(*this); }

void VirtualCamera::RefreshExtensions() {
  extensions_.clear();
  for (const auto& c : gameObject().components())
    if (auto* e = dynamic_cast<CameraExtension*>(c.get()); e && e->isActiveAndEnabled()) extensions_.push_back(e);
}

void VirtualCamera::UpdateCameraState(float aspect, float deltaTime) {
  state_.rawPosition = transform().position();
  state_.positionCorrection = {0, 0, 0};
  state_.lens = lens;
  RunBody(aspect, deltaTime);
  InvokeExtensions(CameraStage::Body, deltaTime);
  InvokeExtensions(CameraStage::Aim, deltaTime);
  InvokeExtensions(CameraStage::Noise, deltaTime);
  InvokeExtensions(CameraStage::Finalize, deltaTime);
  // Corrections are per frame; only the raw pose carries over.
  transform().SetPosition(state_.rawPosition);
  previousValid_ = true;
}

void VirtualCamera::InvokeExtensions(CameraStage stage, float deltaTime) {
  // By index: an extension may disable itself or another one while called.
  for (std::size_t i = 0; i < extensions_.size(); ++i) {
    CameraExtension* e = extensions_[i];
    if (e->isActiveAndEnabled()) e->PostPipelineStageCallback(*this, stage, state_, deltaTime);
  }
}

void VirtualCamera::RunBody(float aspect, float deltaTime) {
  if (!hasFramingBody()) return;
  GameObject* target = Follow.Get();
  if (!target || target->isDestroyed()) return;
  const FramingTransposer& f = framing_;
  const Vector3 tp = target->transform().position();
  const float height = 2.0f * state_.lens.orthographicSize;
  const float width = height * aspect;
  // The camera position that puts the target exactly on its screen point (screen y from the top).
  const float wantX = tp.x - (f.m_ScreenX - 0.5f) * width;
  const float wantY = tp.y - (0.5f - f.m_ScreenY) * height;
  Vector3& cam = state_.rawPosition;
  if (!previousValid_) {
    cam.x = wantX;
    cam.y = wantY;
    return;
  }
  const float halfW = 0.5f * f.m_DeadZoneWidth * width;
  const float up = (0.5f * f.m_DeadZoneHeight + f.m_DeadZoneTop) * height;
  const float down = f.m_DeadZoneBottom >= 1.0f ? INFINITY : (0.5f * f.m_DeadZoneHeight + f.m_DeadZoneBottom) * height;
  const float dx = FILE_LOCAL::OutsideZone(wantX - cam.x, halfW, halfW);
  const float dy = FILE_LOCAL::OutsideZone(wantY - cam.y, down, up);
  cam.x += FILE_LOCAL::Damp(dx, f.m_XDamping, deltaTime);
  cam.y += FILE_LOCAL::Damp(dy, f.m_YDamping, deltaTime);
}

}  // namespace updraft
