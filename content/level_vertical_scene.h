#pragma once
// The scene "LevelVertical", the game.
namespace updraft {

class World;
struct ContentData;

/// Builds "LevelVertical" into `world` (called by the scene load).
void BuildLevelVerticalScene(World& world, const ContentData& content);

}  // namespace updraft
