#pragma once
// The scene "Menu": the game-flow singletons, the camera and the main menu.
namespace updraft {

class World;
struct ContentData;

/// Builds "Menu" into `world` (called by the scene load).
void BuildMenuScene(World& world, const ContentData& content);

}  // namespace updraft
