#pragma once
// The character's and the platforms' tuning, content/player.json: the
// character's spawn point, steering speed, flight colour, ring size and the
// look of its four particle systems; the start column of platforms and its
// hazards (built from the level objects of content/objects.json). Every field is documented in
// content/README.md. Loaded and checked at start; a missing or wrong field
// stops the game with a ContentError naming the file and the field. No field
// has a fallback value.
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/math/types.h"

namespace updraft {

/// Length of the immunity ring's loss animation, seconds: the time base of
/// character.ring.blinks (and of the worn wings' blinks over a flight's last second).
inline constexpr float kRingLossSeconds = 1;

/// A world sprite as drawn: its file under assets/sprites/, its size in
/// world units, its drawing order.
struct WorldSpriteData {
  std::string sprite;
  Vector2 size{1, 1};
  int order = 0;
};

/// The look of one of the character's particle systems (its sprite stays in code).
struct ParticleLookData {
  /// Most particles alive at once; 1 to 10000.
  int maxParticles = 1;
  /// Drawing order among the world's sprites.
  int order = 0;
  /// Place relative to the character, world units.
  Vector2 offset{0, 0};
  /// Repeat emission cycles while playing; false: one cycle per Play.
  bool loop = false;
  /// Seconds of one emission cycle; more than 0.
  float duration = 1;
  /// Seconds a particle lives; not negative.
  FloatRange lifetime = 0;
  /// World units per second along the emission direction; not negative.
  FloatRange speed = 0;
  /// World units; not negative.
  FloatRange size = 0;
  /// Particles per second while emitting; not negative.
  float rate = 0;
  /// Particles fired at once, each at its time into the cycle.
  std::vector<ParticleBurst> bursts;
  ParticleShapeType shape = ParticleShapeType::Cone;
  /// Emission direction of a cone (not the zero vector).
  Vector2 direction{0, 1};
  /// Half-angle of a cone, degrees, 0 to 180.
  float spread = 0;
  /// Emission radius, world units; not negative.
  float radius = 0;
};

/// One platform of the start column: world position and kind.
struct StartPlatformData {
  Vector2 at{0, 0};
  bool breakable = false;
};

/// How a hit looks (DeathTumbleCtrl): the white flash and the hold from the
/// hit, seconds; then the knock (x away from the hazard, y up, units/s), the
/// tumble's gravity (units/s², negative) and turn (degrees/s).
struct DeathLookData {
  float flashSeconds = 0;
  float freezeSeconds = 0;
  Vector2 knockSpeed{0, 0};
  float gravity = -1;
  float spinDegreesPerSecond = 0;
};

struct PlayerContentData {
  /// Where the spawner makes the character, world units.
  Vector2 spawn{0, 0};
  /// The character rising, and falling (the same size and order).
  WorldSpriteData look;
  std::string fallSprite;
  /// Its solid box, world units.
  Vector2 box{1, 1};
  /// The width the wrap at the field's edges takes for the character, and the
  /// field's width until the spawner measures the rink, world units.
  float wrapWidth = 1;
  float fieldWidth = 1;
  /// PlayerLevingGameAreaCtrl::playerOffset: how much nearer the field both
  /// wrap limits lie, world units; 0 to 100.
  float wrapInset = 0;
  /// The wings it wears during a flight, and where they sit relative to it.
  WorldSpriteData wornWings;
  Vector2 wornWingsOffset{0, 0};
  /// The immunity ring's sprite and drawing order (its size is ringSize), and
  /// the times into its one-second loss animation at which it blinks off and on.
  std::string ringSprite;
  int ringOrder = 0;
  std::vector<float> ringBlinks;
  /// The end of an immune flight (PlayerAltJumpCtrl::flyStopFadeSeconds,
  /// ::flyStopEarlySeconds): the cross-fade into the loss animation, and how
  /// long before that animation's end the flight ends, seconds; 0 to 1.
  float ringFadeSeconds = 0;
  float ringEndsEarlySeconds = 0;
  /// PlayerAltJumpCtrl::movementSpeed: sideways speed while steered, units/s; not negative.
  float movementSpeed = 0;
  /// PlayerAltJumpCtrl::risingGravity, ::fallingGravity: the world's gravity
  /// while the character rises or rests, and while it falls, units/s²; negative.
  float risingGravity = -1;
  float fallingGravity = -1;
  /// PlayerAltJumpCtrl::flyTrailColor: the character's and its trails' colour during a wings flight.
  Color flyTrailColor{1, 1, 1, 1};
  /// Width and height of the immunity ring, world units; more than 0.
  float ringSize = 1;
  DeathLookData death;
  ParticleLookData dustTrail;
  ParticleLookData jumpTrail;
  ParticleLookData destroyBurst;
  ParticleLookData flyTrail;
  /// The hand-placed platforms under and above the drop point, bottom first.
  std::vector<StartPlatformData> startColumn;
  /// Positions of the start column's hazards.
  std::vector<Vector2> spikes;
};

/// Parses and checks the text of a player file; `file` names it in errors.
/// Throws ContentError "<file>: <field>: <what is wrong>" for invalid JSON,
/// a missing field, a wrong type or a value out of its range.
PlayerContentData ParsePlayerContent(const std::string& text, const std::string& file);
/// Reads and checks `path`; a file that cannot be read is a ContentError too.
PlayerContentData LoadPlayerContent(const std::string& path);
/// LoadPlayerContent of content/player.json under AssetRoot().
PlayerContentData LoadPlayerContent();

}  // namespace updraft
