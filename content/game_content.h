#pragma once
// The game's content: registers the two scenes, "Menu" and "LevelVertical".

namespace updraft {

class World;

/// Registers every scene of the game with `world` (it does not load one).
void RegisterGameScenes(World& world);

/// The scene the application opens first.
inline constexpr const char* kFirstScene = "Menu";

}  // namespace updraft
