#include "content/sprite_library.h"

#include <map>

#include "content/asset_root.h"

namespace updraft {
namespace {

std::shared_ptr<const Sprite> Load(const std::string& file, float pixelsPerUnit) {
  static std::map<std::pair<std::string, float>, std::shared_ptr<const Sprite>> cache;
  auto key = std::make_pair(file, pixelsPerUnit);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite;
  if (std::shared_ptr<Texture> texture = Texture::LoadPng(AssetPath("assets/sprites/" + file))) {
    texture->name = file;
    sprite = Sprite::FromTexture(std::move(texture), pixelsPerUnit);
  }
  cache.emplace(key, sprite);
  return sprite;
}

}  // namespace

std::shared_ptr<const Sprite> LoadWorldSprite(const std::string& file) { return Load(file, kSpritePixelsPerUnit); }

std::shared_ptr<const Sprite> LoadUiSprite(const std::string& file) { return Load(file, 100.0f); }

}  // namespace updraft
