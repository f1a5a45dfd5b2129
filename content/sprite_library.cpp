#include "content/sprite_library.h"

#include <map>

#include "content/asset_root.h"
#include "content/content_error.h"
#include "engine/core/log.h"
#include "engine/render/texture_atlas.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A local static exists from its first use, whatever order other files' statics are built in. Load
// writes to the set through this reference.
std::set<std::string>& Requested() {
  static std::set<std::string> files;
  return files;
}

/// The decoded file, or nullptr with `error` set; one decode per file per process.
std::shared_ptr<Texture> TextureOf(const std::string& file, std::string* error) {
  struct Entry {
    std::shared_ptr<Texture> texture;
    std::string error;
  };
  // Keyed by the whole path: a test may point the asset root elsewhere.
  static std::map<std::string, Entry> cache;
  const std::string path = AssetPath("assets/sprites/" + file);
  auto it = cache.find(path);
  if (it == cache.end()) {
    Entry entry;
    entry.error = AssetPathProblem(AssetRoot(), "assets/sprites/" + file);
    if (entry.error.empty()) entry.texture = Texture::LoadPng(path, &entry.error);
    if (entry.texture) entry.texture->name = file;
    it = cache.emplace(path, std::move(entry)).first;
  }
  if (error) *error = it->second.error;
  return it->second.texture;
}

// Sprites live in the shared atlas, so sprites of any file batch together.
std::shared_ptr<const Sprite> InAtlas(const std::string& file, std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  TextureAtlas& atlas = TextureAtlas::Shared();
  const std::optional<Vector4> region = atlas.Place(*texture);
  // Without a region the sprite keeps its own texture, so it still draws but cannot share a batch
  // with atlas sprites.
  if (!region) {
    Log::Warning("sprite " + file + " does not fit the shared atlas; it draws on its own");
    return Sprite::FromTexture(std::move(texture), pixelsPerUnit);
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = atlas.texture();
  // The region, not the whole texture, is the sprite's rect, because the texture is now the shared
  // atlas.
  sprite->rect = *region;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->name = file;
  return sprite;
}

std::shared_ptr<const Sprite> Load(const std::string& file, float pixelsPerUnit) {
  static std::map<std::pair<std::string, float>, std::shared_ptr<const Sprite>> cache;
  // Noted before the cache lookup and the decode, so files that cannot be read are listed as well.
  Requested().insert(file);
  // The scale is part of the key because it changes the sprite's size: an image 64 pixels wide is
  // 2 units wide at 32 pixels per unit and 0.64 at 100.
  auto key = std::make_pair(file, pixelsPerUnit);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite;
  std::string error;
  if (std::shared_ptr<Texture> texture = TextureOf(file, &error))
    sprite = InAtlas(file, std::move(texture), pixelsPerUnit);
  else
    Log::Error("Cannot read image assets/sprites/" + file + ": " + error);
  // A null sprite is stored too: a broken file logs its error once per scale, and later calls
  // return nullptr quietly.
  cache.emplace(key, sprite);
  return sprite;
}

}  // namespace FILE_LOCAL
}  // namespace

std::shared_ptr<const Sprite> LoadWorldSprite(const std::string& file) { return FILE_LOCAL::Load(file, kSpritePixelsPerUnit); }

std::shared_ptr<const Sprite> LoadUiSprite(const std::string& file) { return FILE_LOCAL::Load(file, 100.0f); }

std::shared_ptr<const Sprite> LoadWorldSilhouette(const std::string& file) {
  static std::map<std::string, std::shared_ptr<const Sprite>> cache;
  FILE_LOCAL::Requested().insert(file);
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::shared_ptr<const Sprite> sprite;
  std::string error;
  if (std::shared_ptr<Texture> texture = FILE_LOCAL::TextureOf(file, &error)) {
    auto white = std::make_shared<Texture>(texture->width(), texture->height(), texture->pixels());
    std::vector<std::uint8_t>& pixels = white->mutablePixels();
    // Every texel that shows turns white; its alpha stays, so the outline is the sprite's.
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    const std::string name = file + " (white)";
    white->name = name;
    sprite = FILE_LOCAL::InAtlas(name, std::move(white), kSpritePixelsPerUnit);
  } else {
    Log::Error("Cannot read image assets/sprites/" + file + ": " + error);
  }
  cache.emplace(file, sprite);
  return sprite;
}

const std::vector<std::string>& GameSpriteFiles() {
  static const std::vector<std::string> files = {
      "bg_far.png",          "bg_mid.png",        "boost.png",
      "bullet.png",          "dust.png",          "enemy_patrol.png",
      "font_display.png",
      "enemy_spike.png",     "gear.png",          "icon_heart.png",
      "icon_home.png",       "icon_pause.png",    "icon_photo.png",
      "icon_play.png",       "icon_replay.png",   "icon_sound_off.png",
      "icon_sound_on.png",   "icon_tv.png",       "icon_video.png",
      "immunity_orb.png",    "immunity_ring.png", "laser_beam.png",
      "laser_emitter.png",   "logo.png",          "particle.png",
      "platform.png",        "platform_breakable.png", "platform_crumbling.png",
      "platform_breakable_break_1.png", "platform_breakable_break_2.png",
      "platform_breakable_break_3.png", "platform_breakable_break_4.png",
      "player.png",          "shooter.png",       "ui_button.png",
      "ui_button_round.png", "ui_panel.png",      "spike_bar.png",
      "closing_wall.png",
      "wings.png",
      "platform_bounce_1.png", "platform_bounce_2.png", "player_fall.png",
      "ui_button_pressed.png", "wings_worn.png",       "star.png",
      "best_line.png",
  };
  return files;
}

void RequireSprite(const std::string& file) {
  std::string error;
  if (!FILE_LOCAL::TextureOf(file, &error)) throw ContentError("assets/sprites/" + file + ": cannot be used: " + error);
}

const std::set<std::string>& RequestedSpriteFiles() { return FILE_LOCAL::Requested(); }

}  // namespace updraft
