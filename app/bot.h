#pragma once
// A simple autopilot for headless runs, soak tests and demos: it starts a run
// from the menu, steers the character toward the highest platform it can
// still land on through the same touch input a player uses, and plays again
// after a lost run.

namespace updraft {

class World;

/// Adds the bot to `world`; it acts from the next frame on.
void InstallBot(World& world);

}  // namespace updraft
