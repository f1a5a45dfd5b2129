#pragma once
// Where a desktop window opens: where the player left it last time, kept in
// the preferences, unless that place is no longer usable (a display that is
// gone, a size that no display holds, damaged values); then the default.
#include <optional>
#include <vector>

namespace updraft {

class Prefs;

/// A rectangle in the desktop's screen coordinates (as SDL counts window
/// positions and sizes), x to the right, y down.
struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// Preference keys of the remembered window (its normal, not fullscreen, rect).
inline constexpr const char* kWindowXKey = "WindowX";
inline constexpr const char* kWindowYKey = "WindowY";
inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";

/// Sides a remembered size may have, in screen coordinates.
inline constexpr int kMinWindowSide = 120;
inline constexpr int kMaxWindowSide = 16384;
/// How much of a window's top edge (where its title bar is) must be on a
/// display, across and down, for the remembered place to be used.
inline constexpr int kMinVisibleSide = 64;

/// The remembered rect, when all four keys are stored.
std::optional<WindowRect> LoadWindowRect(const Prefs& prefs);
/// Stores `rect` under the four keys (each change is written at once).
void SaveWindowRect(Prefs& prefs, const WindowRect& rect);

struct WindowPlace {
  int width = 0;
  int height = 0;
  /// False: open at x, y. True: centred (x, y unused).
  bool centred = true;
  int x = 0;
  int y = 0;
};

/// Where to open a window given the `remembered` rect and the usable areas
/// of the `displays`:
///  - the size: the remembered one when each side is from kMinWindowSide to
///    kMaxWindowSide and `keepDefaultSize` is false (a size asked for on the
///    command line wins), shrunk to the largest display where it is bigger;
///    else `defaultWidth` x `defaultHeight`;
///  - the place: the remembered x, y when at least kMinVisibleSide x
///    kMinVisibleSide of the window's top strip lies on one display; else centred.
/// No displays known: the size rules alone, centred.
WindowPlace PlaceWindow(const std::optional<WindowRect>& remembered, int defaultWidth, int defaultHeight,
                        bool keepDefaultSize, const std::vector<WindowRect>& displays);

}  // namespace updraft
