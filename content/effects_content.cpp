#include "content/effects_content.h"

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "content/particle_look_json.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;

ShakeData ParseShake(const Json& j, const std::string& file, const std::string& path) {
  if (!j.is_object()) Fail(file, path, "must be an object");
  ShakeData s;
  // A shake moves the view by units; the field is 10 wide.
  s.strength = NotNegative(j, "strength", file, path, 10);
  s.direction = Vec2(j, "direction", file, path);
  // With both parts zero there is nothing to normalise, so the shake would have no direction; [0,
  // -1] and [0.5, 0] pass.
  if (s.direction.x == 0 && s.direction.y == 0) Fail(file, Join(path, "direction"), "must not be [0, 0]");
  s.frequency = Positive(j, "frequency", file, path, 1000);
  s.duration = NotNegative(j, "duration", file, path, 60);
  s.decay = Positive(j, "decay", file, path, 60);
  return s;
}

BurstData ParseBurst(const Json& j, const std::string& file, const std::string& path) {
  BurstData b;
  // Look and colour sit side by side in one JSON object, so both readers get the same j.
  b.look = ParseParticleLook(j, file, path);
  b.color = Colour(j, "color", file, path);
  return b;
}

EffectsContentData EffectsFrom(const Json& root, const std::string& file) {
  if (!root.is_object()) Fail(file, "(top level)", "must be an object");
  EffectsContentData d;
  const Json& shakes = Require(root, "shakes", file, {});
  d.landing = ParseShake(Require(shakes, "landing", file, "shakes"), file, "shakes.landing");
  d.pickUp = ParseShake(Require(shakes, "pickUp", file, "shakes"), file, "shakes.pickUp");
  d.death = ParseShake(Require(shakes, "death", file, "shakes"), file, "shakes.death");
  const Fields haptics(Require(root, "haptics", file, {}), file, "haptics");
  d.deathBuzzMilliseconds = haptics.Whole("deathMilliseconds", 1, 1000);
  d.pickUpBuzzMilliseconds = haptics.Whole("pickUpMilliseconds", 1, 1000);
  const Json& bursts = Require(root, "pickUpBursts", file, {});
  d.wingsBurst = ParseBurst(Require(bursts, "wings", file, "pickUpBursts"), file, "pickUpBursts.wings");
  d.immunityBurst = ParseBurst(Require(bursts, "immunity", file, "pickUpBursts"), file, "pickUpBursts.immunity");
  d.boostBurst = ParseBurst(Require(bursts, "boost", file, "pickUpBursts"), file, "pickUpBursts.boost");
  return d;
}

}  // namespace FILE_LOCAL
}  // namespace

EffectsContentData ParseEffectsContent(const std::string& text, const std::string& file) {
  return FILE_LOCAL::EffectsFrom(content_json::Parse(text, file), file);
}

EffectsContentData LoadEffectsContent(const std::string& path) { return FILE_LOCAL::EffectsFrom(content_json::ReadContentFile(path), path); }

EffectsContentData LoadEffectsContent() { return LoadEffectsContent(AssetPath("content/effects.json")); }

}  // namespace updraft
