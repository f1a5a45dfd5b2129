#pragma once
// A virtual camera: one candidate pose and lens for the main camera. The
// brain runs the active one (highest priority among enabled ones) every frame
// and copies its result onto the main camera. The camera's own transform
// holds its raw position between frames.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/rig/camera_state.h"
#include "engine/rig/framing_transposer.h"

namespace updraft {

class CameraExtension;

/// What the body stage does.
enum class CameraBody : std::uint8_t {
  /// Leaves the camera where it is.
  DoNothing,
  /// Frames the follow target by framing() settings.
  FramingTransposer,
};

class VirtualCamera : public Component {
 public:
  /// The enabled camera with the highest priority is active; ties go to the
  /// one enabled most recently.
  int priority = 10;
  /// The object the body frames; empty: the body leaves the camera in place.
  Ref<GameObject> Follow;
  LensSettings lens;
  CameraBody body = CameraBody::FramingTransposer;

  FramingTransposer& framing() { return framing_; }
  const FramingTransposer& framing() const { return framing_; }
  /// Whether the body is a framing body (framing() always exists; it is only
  /// used when this is true).
  bool hasFramingBody() const { return body == CameraBody::FramingTransposer; }

  /// The result of the latest pipeline run.
  const CameraState& state() const { return state_; }
  /// Enabled extensions, in the order they are called.
  const std::vector<CameraExtension*>& extensions() const { return extensions_; }

  /// Runs body, aim, noise and finalize, calling the extensions after each,
  /// with `aspect` (screen width / height) and `deltaTime` (game seconds).
  /// The rig calls it for the active camera once per frame.
  void UpdateCameraState(float aspect, float deltaTime);
  /// Forgets the previous frame: the next update places the camera with no
  /// damping and no dead zone (a cut). Done when the camera becomes active.
  void PreviousStateIsValid(bool valid) { previousValid_ = valid; }

  /// Rebuilds the extension list from the object's components. Called by
  /// extensions as they are enabled and disabled.
  void RefreshExtensions();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRigSystem;
  void RunBody(float aspect, float deltaTime);
  void InvokeExtensions(CameraStage stage, float deltaTime);

  FramingTransposer framing_;
  CameraState state_;
  std::vector<CameraExtension*> extensions_;
  bool previousValid_ = false;
  unsigned long long enableSerial_ = 0;
};

}  // namespace updraft
