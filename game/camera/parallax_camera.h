#pragma once
// ParallaxCamera: on the main camera. Once per physics step it compares the
// camera's height with the height it last announced (kept to one decimal)
// and, when they differ, tells every listener how far the camera moved.
#include "engine/core/behaviour.h"
#include "game/camera/parallax_camera_delegate.h"

namespace updraft {

class ParallaxCamera : public Behaviour {
 public:
  /// The listeners; called in the order they were added.
  ParallaxCameraDelegate onCameraTranslate;
  /// The camera's height as last announced, rounded to 0.1; at start the exact height.
  float oldPosition = 0;

  /// `value` rounded to `decimals` places in double precision, halves to the
  /// even neighbour, narrowed back to float.
  static float RoundTo(float value, int decimals);

 protected:
  void Start() override;
  /// Announces (oldPosition - y) rounded to 0.001 when y, rounded to 0.1,
  /// differs from oldPosition; then stores y rounded to 0.1.
  void FixedUpdate() override;
};

}  // namespace updraft
