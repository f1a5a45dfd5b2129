#pragma once
// Where the game draws inside a window or a browser canvas. The game fills
// the whole drawable on any portrait screen, however tall; only a screen
// wider than `kWidestGameArea` (a landscape desktop window) gets black side
// bars, so the view never becomes a short strip.
#include "engine/render/render_backend.h"

namespace updraft {

/// Width over height of the widest game area: 3:4, a tablet in portrait.
inline constexpr double kWidestGameArea = 3.0 / 4.0;

/// The game area inside a drawable of `drawableW` x `drawableH` pixels: all
/// of it when it is no wider than kWidestGameArea, else the widest
/// kWidestGameArea rectangle of its full height, centred. Sizes below 1 count as 1.
Viewport FitGameArea(int drawableW, int drawableH);

}  // namespace updraft
