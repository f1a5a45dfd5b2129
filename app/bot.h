#pragma once
// A simple autopilot for headless runs and demos: it starts a run from the
// menu and steers the character toward the best platform above it, through
// the same touch input a player uses.

namespace updraft {

class World;

/// Adds the bot to `world`; it acts from the next frame on.
void InstallBot(World& world);

}  // namespace updraft
