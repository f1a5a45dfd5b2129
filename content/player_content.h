#pragma once
// The character's and the platforms' tuning, content/player.json: the
// character's spawn point, steering speed, flight colour, ring size and the
// look of its four particle systems; the platforms' launch speed; the start
// column of platforms and its hazards. Every field is documented in
// content/README.md. Loaded and checked at start; a missing or wrong field
// stops the game with a ContentError naming the file and the field. No field
// has a fallback value.
#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/math/types.h"

namespace updraft {

/// The look of one of the character's particle systems (its sprite and pool stay in code).
struct ParticleLookData {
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

struct PlayerContentData {
  /// Where the spawner makes the character, world units.
  Vector2 spawn{0, 0};
  /// PlayerAltJumpCtrl::movementSpeed: sideways speed while steered, units/s; not negative.
  float movementSpeed = 0;
  /// PlayerAltJumpCtrl::flyTrailColor: the character's and its trails' colour during a wings flight.
  Color flyTrailColor{1, 1, 1, 1};
  /// Width and height of the immunity ring, world units; more than 0.
  float ringSize = 1;
  ParticleLookData dustTrail;
  ParticleLookData jumpTrail;
  ParticleLookData destroyBurst;
  ParticleLookData flyTrail;
  /// JumpPlatformCtrl::jumpForce of the start column's platforms, units/s; more than 0.
  float jumpForce = 1;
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
