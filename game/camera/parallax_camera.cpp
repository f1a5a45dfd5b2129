#include "game/camera/parallax_camera.h"

#include <cmath>

#include "engine/core/transform.h"

namespace updraft {

float ParallaxCamera::RoundTo(float value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

void ParallaxCamera::Start() { oldPosition = transform().position().y; }

void ParallaxCamera::FixedUpdate() {
  const float y = transform().position().y;
  const float stored = RoundTo(y, 1);
  if (oldPosition == stored) return;
  // Measured from the stored (rounded) height to the exact one, so the sum of
  // announcements may stray from the real movement by up to 0.05 each time.
  if (onCameraTranslate.listenerCount() > 0) onCameraTranslate.Invoke(RoundTo(oldPosition - y, 3));
  oldPosition = stored;
}

}  // namespace updraft
