#pragma once
// What one run of a virtual camera's pipeline builds: the pose and lens that
// the brain copies onto the main camera.
#include <cstdint>

#include "engine/math/types.h"

namespace updraft {

/// The stages of a virtual camera's pipeline, in the order they run. After
/// each one every extension of the camera is called with it.
enum class CameraStage : std::uint8_t { Body, Aim, Noise, Finalize };

struct LensSettings {
  /// Half the visible height in world units.
  float orthographicSize = 5.0f;
};

struct CameraState {
  /// Where the body stage put the camera, world units. Extensions may move it;
  /// the virtual camera keeps it as its own position for the next frame.
  Vector3 rawPosition{0, 0, 0};
  /// Added to the raw position for this frame only (shake, pixel rounding).
  Vector3 positionCorrection{0, 0, 0};
  LensSettings lens;

  /// rawPosition + positionCorrection: the pose given to the main camera.
  Vector3 finalPosition() const { return rawPosition + positionCorrection; }
};

}  // namespace updraft
