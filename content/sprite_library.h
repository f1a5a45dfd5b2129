#pragma once
// The game's sprites, read once per process: scenes are rebuilt on every
// load, the pixels are not.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace updraft {

/// Pixels per world unit of every world sprite of the game.
inline constexpr float kSpritePixelsPerUnit = 32;

/// assets/sprites/<file> as a world sprite (kSpritePixelsPerUnit, centre
/// pivot); nullptr when it cannot be read (Texture::LoadPng logs why).
std::shared_ptr<const Sprite> LoadWorldSprite(const std::string& file);

/// LoadWorldSprite's sprite of <file> with every visible texel white (its
/// alpha kept): the flash of a hit. nullptr when it cannot be read.
std::shared_ptr<const Sprite> LoadWorldSilhouette(const std::string& file);

/// assets/sprites/<file> as a UI sprite (one reference-canvas pixel per
/// texture pixel); nullptr when it cannot be read.
std::shared_ptr<const Sprite> LoadUiSprite(const std::string& file);

/// Every file under assets/sprites/ that the scenes' C++ names (the content
/// files name theirs themselves). A scene that asks for a file missing here
/// fails the content tests.
const std::vector<std::string>& GameSpriteFiles();

/// Decodes assets/sprites/<file> now (kept for the scenes). Throws
/// ContentError "assets/sprites/<file>: <why>" when it cannot be read or is
/// no acceptable PNG.
void RequireSprite(const std::string& file);

/// Every file LoadWorldSprite and LoadUiSprite were asked for in this process.
const std::set<std::string>& RequestedSpriteFiles();

}  // namespace updraft
