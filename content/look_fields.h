#pragma once
// Field readers for what a template draws, shared by the content files that
// describe templates. Include only from files that parse JSON.
#include <string>

#include "content/json_fields.h"
#include "content/player_content.h"
#include "content/sprite_library.h"
#include "engine/physics/collider_2d.h"

namespace updraft::content_json {

/// Largest size of anything drawn in the world, units (the field is 10 wide).
inline constexpr float kMaxWorldSize = 100;
/// Smallest size of a solid part (a box side, a radius), units: ten times
/// what the physics can still build, so a part scaled down in play stays usable.
inline constexpr float kMinSolidSize = 10 * kMinShapeExtent;

/// Fails at `key` of `f` unless `name` is a sprite file under
/// assets/sprites/ that decodes now: a typo or a damaged file would
/// otherwise draw nothing.
inline void CheckSprite(const Fields& f, const std::string& key, const std::string& name) {
  try {
    RequireSprite(name);
  } catch (const ContentError& e) {
    f.Fail(key, "\"" + name + "\" cannot be used (" + e.what() + ")");
  }
}

/// The sprite file name at `key`, checked by CheckSprite.
inline std::string SpriteField(const Fields& f, const std::string& key) {
  const std::string name = f.Name(key);
  CheckSprite(f, key, name);
  return name;
}

/// A drawing order at `key`: a whole number of the renderer's range.
inline int OrderField(const Fields& f, const std::string& key) { return f.Whole(key, -32768, 32767); }

/// A world sprite as drawn: "sprite", "size" (units) and "order".
using WorldLook = WorldSpriteData;

inline WorldLook WorldLookField(const Fields& f) {
  return {SpriteField(f, "sprite"), f.Size("size", kMaxWorldSize), OrderField(f, "order")};
}

}  // namespace updraft::content_json
