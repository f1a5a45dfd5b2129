#pragma once
// FpsCounterCtrl: fixes the frame pacing when it is set up (60 frames per
// second, vertical sync off, through the world's Device), and, while
// `displayFPS` is on, keeps a smoothed real frame time and draws it with the
// rate that follows from it in the top-left corner, on the overlay pass.
#include <cstddef>

#include "engine/core/behaviour.h"

namespace updraft {

class FpsCounterCtrl : public Behaviour {
 public:
  static constexpr int kTargetFrameRate = 60;
  /// Weight of the newest frame in the moving average.
  static constexpr float kSmoothing = 0.1f;

  /// Smoothed frame time in real seconds (the time scale does not touch it).
  float deltaTime = 0;
  /// On: the average is updated and the line drawn; off: neither. Setting.
  bool displayFPS = false;

  /// Font size (and line height) in pixels for a screen `screenHeight`
  /// pixels high: 2 % of it, the fraction dropped.
  static int FontSizeFor(int screenHeight);
  /// Writes "<ms> ms (<fps> fps)" for a frame time of `seconds` into `out`
  /// (milliseconds with one decimal, frames per second without; "0 fps" for a
  /// time of 0). Returns the length written (cut to `size` - 1). No allocation.
  static std::size_t FormatLine(float seconds, char* out, std::size_t size);

 protected:
  void Awake() override;
  void Update() override;
  void OnOverlay() override;
};

}  // namespace updraft
