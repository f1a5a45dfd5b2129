/*
 * Sets the device's frame pacing once, then smooths the unscaled frame time in Update and prints
 * it in OnOverlay. Both share `deltaTime`, which keeps its last value while the display is off.
 */
#include "game/ui/fps_counter_ctrl.h"

#include <cstdio>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/overlay.h"

namespace updraft {

void FpsCounterCtrl::Awake() {
  Device& device = world().device();
  device.targetFrameRate = kTargetFrameRate;
  device.vSyncCount = 0;
}

void FpsCounterCtrl::Update() {
  if (!displayFPS) return;
  // Moves a tenth of the way to the newest frame: an average of 0.016 and a frame of 0.036 give
  // 0.018.
  deltaTime += (world().time().unscaledDeltaTime() - deltaTime) * kSmoothing;
}

// Multiplying first keeps precision: 1080 gives 2160 / 100 = 21, where dividing first would give
// 20.
int FpsCounterCtrl::FontSizeFor(int screenHeight) { return screenHeight * 2 / 100; }

std::size_t FpsCounterCtrl::FormatLine(float seconds, char* out, std::size_t size) {
  if (size == 0) return 0;
  const double ms = static_cast<double>(seconds) * 1000.0;
  const double fps = seconds > 0 ? 1.0 / static_cast<double>(seconds) : 0.0;
  int n = std::snprintf(out, size, "%.1f ms (%.0f fps)", ms, fps);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  // snprintf returns the length the full text needs, so a cut line reports `size` - 1 instead.
  return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

void FpsCounterCtrl::OnOverlay() {
  if (!displayFPS) return;
  const Screen& screen = world().screen();
  const int size = FontSizeFor(screen.height);
  LabelStyle style;
  style.alignment = TextAnchor::UpperLeft;
  style.fontSizePx = size;
  style.color = Color{0, 0, 0.5f, 1};
  char line[64];
  const std::size_t length = FormatLine(deltaTime, line, sizeof line);
  Overlay::Label(world(), Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(size)},
                 std::string_view(line, length), style);
}

}  // namespace updraft
