#include "content/player_content.h"

#include <cmath>
#include <sstream>

#include "content/asset_root.h"
#include "content/json_fields.h"
#include "content/look_fields.h"
#include "content/particle_look_json.h"

namespace updraft::content_json {
namespace {
namespace FILE_LOCAL {

// Upper ends of the tuning values: far past anything playable, low enough
// that no product of them overflows a float or a frame's work.
constexpr float kMaxSeconds = 3600;
constexpr float kMaxSpeed = 1000;  // units/s; the field is 10 units wide
// Shared by particle sizes and radii, the character's box, the ring and the wrap and field widths,
// so changing it moves the limit of all of them.
constexpr float kMaxSize = 100;    // units

/// A number (min = max) or [min, max]; neither end negative.
FloatRange Range(const Json& object, const std::string& key, float high, const std::string& file,
                 const std::string& parent) {
  const std::string path = Join(parent, key);
  const Json& v = Require(object, key, file, parent);
  FloatRange r;
  if (v.is_number()) {
    r = FloatRange(Finite(v, file, path));
  } else if (v.is_array() && v.size() == 2) {
    r = FloatRange(Finite(v[0], file, Index(path, 0)), Finite(v[1], file, Index(path, 1)));
  } else {
    // Fail has to leave by throwing here: on this branch r was never filled from the file.
    Fail(file, path, "must be a number or [min, max]");
  }
  // Together the three checks bound both ends, which is why only max is compared with `high`. With
  // high = 100, [2, 5] passes, [5, 2] stops at the second check and [2, 101] at the third.
  if (r.min < 0) Fail(file, path, "must not be negative");
  if (r.max < r.min) Fail(file, path, "max must not be less than min");
  if (r.max > high) Fail(file, path, "must be from 0 to " + NumberText(high));
  return r;
}

}  // namespace FILE_LOCAL
}  // namespace

ParticleLookData ParseParticleLook(const Json& j, const std::string& file, const std::string& path) {
  if (!j.is_object()) Fail(file, path, "must be an object");
  ParticleLookData p;
  p.maxParticles = WholeNumber(j, "maxParticles", 1, 10000, file, path);
  p.order = WholeNumber(j, "order", -32768, 32767, file, path);
  p.offset = Vec2(j, "offset", file, path);
  p.loop = RequireBool(j, "loop", file, path);
  p.duration = Positive(j, "duration", file, path, FILE_LOCAL::kMaxSeconds);
  p.lifetime = FILE_LOCAL::Range(j, "lifetime", FILE_LOCAL::kMaxSeconds, file, path);
  p.speed = FILE_LOCAL::Range(j, "speed", FILE_LOCAL::kMaxSpeed, file, path);
  p.size = FILE_LOCAL::Range(j, "size", FILE_LOCAL::kMaxSize, file, path);
  p.rate = NotNegative(j, "rate", file, path, 10000);
  const Json& bursts = Array(j, "bursts", file, path);
  Entries(bursts, 0, 64, file, Join(path, "bursts"));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const std::string at = Index(Join(path, "bursts"), i);
    if (!bursts[i].is_object()) Fail(file, at, "must be an object");
    ParticleBurst burst;
    burst.time = NotNegative(bursts[i], "time", file, at, FILE_LOCAL::kMaxSeconds);
    const Json& count = Require(bursts[i], "count", file, at);
    if (!count.is_number_integer() || count.get<long long>() < 1 || count.get<long long>() > 10000)
      Fail(file, Join(at, "count"), "must be a whole number from 1 to 10000");
    burst.count = count.get<int>();
    p.bursts.push_back(burst);
  }
  const std::string shape = RequireString(j, "shape", file, path);
  if (shape == "cone")
    p.shape = ParticleShapeType::Cone;
  else if (shape == "circle")
    p.shape = ParticleShapeType::Circle;
  else
    Fail(file, Join(path, "shape"), "must be \"cone\" or \"circle\"");
  p.direction = Vec2(j, "direction", file, path);
  if (p.direction.x == 0 && p.direction.y == 0) Fail(file, Join(path, "direction"), "must not be [0, 0]");
  p.spread = Between(j, "spread", 0, 180, file, path);
  p.radius = NotNegative(j, "radius", file, path, FILE_LOCAL::kMaxSize);
  return p;
}

}  // namespace updraft::content_json

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace content_json;
using namespace content_json::FILE_LOCAL;  // the limits above

PlayerContentData PlayerFrom(const Json& root, const std::string& file) {
  if (!root.is_object()) Fail(file, "(top level)", "must be an object");
  PlayerContentData d;

  const Json& character = Require(root, "character", file, {});
  d.spawn = Vec2(character, "spawn", file, "character");
  d.movementSpeed = NotNegative(character, "movementSpeed", file, "character", kMaxSpeed);
  d.flyTrailColor = Colour(character, "flyTrailColor", file, "character");
  d.ringSize = Positive(character, "ringSize", file, "character", kMaxSize);
  const Fields fields(character, file, "character");
  d.look = WorldLookField(fields);
  d.fallSprite = SpriteField(fields, "fallSprite");
  d.box = fields.Size("box", kMinSolidSize, kMaxSize);
  d.wrapWidth = fields.Positive("wrapWidth", kMaxSize);
  d.fieldWidth = fields.Positive("fieldWidth", kMaxSize);
  d.wrapInset = fields.Between("wrapInset", 0, kMaxSize);
  const Fields gravity = fields.Child("gravity");
  d.risingGravity = gravity.Between("rising", -kMaxSpeed, -0.001f);
  d.fallingGravity = gravity.Between("falling", -kMaxSpeed, -0.001f);
  const Fields wings = fields.Child("wornWings");
  d.wornWings = WorldLookField(wings);
  d.wornWingsOffset = wings.Vec2("offset", -kMaxSize, kMaxSize);
  const Fields ring = fields.Child("ring");
  d.ringSprite = SpriteField(ring, "sprite");
  d.ringOrder = OrderField(ring, "order");
  const Json& blinks = ring.List("blinks", 0, 64);
  for (std::size_t i = 0; i < blinks.size(); ++i) {
    const std::string at = Index(ring.PathOf("blinks"), i);
    const float t = Finite(blinks[i], file, at);
    // Each blink is a hard step a millisecond long, within the one-second animation.
    if (t < 0.01f || t > kRingLossSeconds) Fail(file, at, "must be from 0.01 to 1");
    if (!d.ringBlinks.empty() && t <= d.ringBlinks.back()) Fail(file, at, "must be later than the one before");
    d.ringBlinks.push_back(t);
  }
  d.ringFadeSeconds = ring.Between("fadeSeconds", 0, 1);
  d.ringEndsEarlySeconds = ring.Between("endsEarlySeconds", 0, 1);
  const Fields death = fields.Child("death");
  // The whole moment plays inside the second the death routine waits.
  d.death.flashSeconds = death.Between("flashSeconds", 0, 1);
  d.death.freezeSeconds = death.Between("freezeSeconds", 0, 1);
  d.death.knockSpeed = death.Vec2("knockSpeed", 0, kMaxSpeed);
  d.death.gravity = death.Between("gravity", -1000, -0.001f);
  d.death.spinDegreesPerSecond = death.Between("spinDegreesPerSecond", -10000, 10000);
  const Json& particles = Require(character, "particles", file, "character");
  const std::string at = "character.particles";
  d.dustTrail = ParseParticleLook(Require(particles, "dustTrail", file, at), file, Join(at, "dustTrail"));
  d.jumpTrail = ParseParticleLook(Require(particles, "jumpTrail", file, at), file, Join(at, "jumpTrail"));
  d.destroyBurst = ParseParticleLook(Require(particles, "destroyBurst", file, at), file, Join(at, "destroyBurst"));
  d.flyTrail = ParseParticleLook(Require(particles, "flyTrail", file, at), file, Join(at, "flyTrail"));

  const Json& column = Require(root, "startColumn", file, {});
  const Json& placed = Array(column, "platforms", file, "startColumn");
  // Without a first platform the dropped character falls straight out of the view.
  if (placed.empty()) Fail(file, "startColumn.platforms", "must list at least one platform");
  Entries(placed, 1, 256, file, "startColumn.platforms");
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const std::string path = Index("startColumn.platforms", i);
    StartPlatformData p;
    p.at = {Number(placed[i], "x", file, path), Number(placed[i], "y", file, path)};
    p.breakable = RequireBool(placed[i], "breakable", file, path);
    d.startColumn.push_back(p);
  }
  const Json& spikes = Array(column, "spikes", file, "startColumn");
  Entries(spikes, 0, 256, file, "startColumn.spikes");
  for (std::size_t i = 0; i < spikes.size(); ++i) {
    const std::string path = Index("startColumn.spikes", i);
    d.spikes.push_back({Number(spikes[i], "x", file, path), Number(spikes[i], "y", file, path)});
  }
  return d;
}

}  // namespace FILE_LOCAL
}  // namespace

PlayerContentData ParsePlayerContent(const std::string& text, const std::string& file) {
  return FILE_LOCAL::PlayerFrom(content_json::Parse(text, file), file);
}

PlayerContentData LoadPlayerContent(const std::string& path) {
  return FILE_LOCAL::PlayerFrom(content_json::ReadContentFile(path), path);
}

PlayerContentData LoadPlayerContent() { return LoadPlayerContent(AssetPath("content/player.json")); }

}  // namespace updraft
