#pragma once
// The headless driver: frames of simulated time, no window, GPU or sound card.

namespace updraft {

class World;

/// Runs `frames` frames of `frameSeconds` each. A headless run is a pure
/// function of the seed, the scripted input and the settings.
void RunHeadless(World& world, int frames, float frameSeconds = 1.0f / 60.0f);

}  // namespace updraft
