#pragma once
// The menus' objects of the game scene "LevelVertical": the in-game menu
// (pause, sound, score), the game-over canvas with its animator, the
// first-time info panel, the continue countdown, the ad controller and the
// frame-rate counter.
namespace updraft {

class World;
struct ContentData;

/// Adds the game scene's menu objects to the scene being built. Call after
/// AddFlowObjects.
void AddGameUiObjects(World& world, const ContentData& content);

}  // namespace updraft
