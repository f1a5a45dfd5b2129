#pragma once
// The headless driver: frames of simulated time, no window, GPU or sound card.
#include <functional>

namespace updraft {

class World;

/// Runs `frames` frames of `frameSeconds` each, calling `afterFrame` (when
/// set) once each frame has wholly ended, its scene load included. A
/// headless run is a pure function of the seed, the scripted input and the
/// settings. A stop request (StopRequested) ends it after the frame in progress.
void RunHeadless(World& world, int frames, float frameSeconds = 1.0f / 60.0f,
                 const std::function<void()>& afterFrame = {});

/// As above, with each frame's length from `frameSeconds(frame)` (1-based): replays.
void RunHeadless(World& world, int frames, const std::function<float(int frame)>& frameSeconds,
                 const std::function<void()>& afterFrame);

}  // namespace updraft
