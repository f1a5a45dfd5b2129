#pragma once
// The game's content: registers the two scenes, "Menu" and "LevelVertical".

namespace updraft {

class World;

/// Loads and checks the content files (content/settings.json, content/sounds.json
/// and the clips they name), then registers every scene of the game with
/// `world` (it does not load one), and publishes the content's GameTuning
/// on it (GameTuning::Of). Throws ContentError, naming the file and
/// the field, when a content file is missing or wrong: the game must not start.
void RegisterGameScenes(World& world);

/// The scene the application opens first.
inline constexpr const char* kFirstScene = "Menu";

}  // namespace updraft
