#pragma once
// The game's sprites, read once per process: scenes are rebuilt on every
// load, the pixels are not.
#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace updraft {

/// Pixels per world unit of every world sprite of the game.
inline constexpr float kSpritePixelsPerUnit = 32;

/// assets/sprites/<file> as a world sprite (kSpritePixelsPerUnit, centre
/// pivot); nullptr when it cannot be read (Texture::LoadPng logs why).
std::shared_ptr<const Sprite> LoadWorldSprite(const std::string& file);

/// assets/sprites/<file> as a UI sprite (one reference-canvas pixel per
/// texture pixel); nullptr when it cannot be read.
std::shared_ptr<const Sprite> LoadUiSprite(const std::string& file);

}  // namespace updraft
