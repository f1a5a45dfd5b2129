#pragma once
// The machine-readable line a run prints when it ends.

namespace updraft {

class World;

/// Prints {"frames":N,"scene":"...","score":S,"highScore":H} on standard output.
void PrintRunSummary(World& world);

/// The window icon shipped with the game.
const char* GameIconFile();

}  // namespace updraft
