#include "engine/app/window_place.h"

#include <algorithm>

#include "engine/core/prefs.h"

namespace updraft {

std::optional<WindowRect> LoadWindowRect(const Prefs& prefs) {
  for (const char* key : {kWindowXKey, kWindowYKey, kWindowWidthKey, kWindowHeightKey})
    if (!prefs.HasKey(key)) return std::nullopt;
  return WindowRect{prefs.GetInt(kWindowXKey), prefs.GetInt(kWindowYKey), prefs.GetInt(kWindowWidthKey),
                    prefs.GetInt(kWindowHeightKey)};
}

void SaveWindowRect(Prefs& prefs, const WindowRect& rect) {
  prefs.SetInt(kWindowXKey, rect.x);
  prefs.SetInt(kWindowYKey, rect.y);
  prefs.SetInt(kWindowWidthKey, rect.width);
  prefs.SetInt(kWindowHeightKey, rect.height);
}

namespace {
namespace FILE_LOCAL {

// The length two spans [a, a + la) and [b, b + lb) share, in 64 bits so stored extremes cannot overflow.
long long SharedSpan(long long a, long long la, long long b, long long lb) {
  return std::max(0LL, std::min(a + la, b + lb) - std::max(a, b));
}

bool SideFits(int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; }

}  // namespace FILE_LOCAL
}  // namespace

WindowPlace PlaceWindow(const std::optional<WindowRect>& remembered, int defaultWidth, int defaultHeight,
                        bool keepDefaultSize, const std::vector<WindowRect>& displays) {
  WindowPlace place;
  place.width = defaultWidth;
  place.height = defaultHeight;
  if (!remembered) return place;
  if (!keepDefaultSize && FILE_LOCAL::SideFits(remembered->width) && FILE_LOCAL::SideFits(remembered->height)) {
    place.width = remembered->width;
    place.height = remembered->height;
    int widest = 0, tallest = 0;
    for (const WindowRect& d : displays) {
      widest = std::max(widest, d.width);
      tallest = std::max(tallest, d.height);
    }
    if (widest > 0) place.width = std::min(place.width, widest);
    if (tallest > 0) place.height = std::min(place.height, tallest);
  }
  const long long strip = std::min(place.height, kMinVisibleSide);
  for (const WindowRect& d : displays) {
    if (FILE_LOCAL::SharedSpan(remembered->x, place.width, d.x, d.width) >= kMinVisibleSide &&
        FILE_LOCAL::SharedSpan(remembered->y, strip, d.y, d.height) >= strip) {
      place.centred = false;
      place.x = remembered->x;
      place.y = remembered->y;
      break;
    }
  }
  return place;
}

}  // namespace updraft
