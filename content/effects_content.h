#pragma once
// What a touch feels like, content/effects.json: the camera shakes of a
// landing, a pick-up and a death, and the bursts the power-ups leave when
// they are taken. Every field is documented in content/README.md. Loaded and
// checked at start; a missing or wrong field stops the game with a
// ContentError naming the file and the field.
#include <string>

#include "content/player_content.h"
#include "engine/math/types.h"

namespace updraft {

/// One camera shake: the impulse source's settings on the touched object.
struct ShakeData {
  /// Peak displacement of the view, world units; not negative.
  float strength = 0;
  /// Main direction of the shake (normalised when used; not the zero vector).
  Vector2 direction{0, -1};
  /// Oscillations per second; more than 0.
  float frequency = 12;
  /// Seconds at full strength; not negative.
  float duration = 0;
  /// Seconds of the fade to rest after that; more than 0.
  float decay = 0.1f;
};

/// A pick-up's burst: a particle look and the colour of its particles.
struct BurstData {
  ParticleLookData look;
  Color color{1, 1, 1, 1};
};

struct EffectsContentData {
  /// A character landing on a jump platform.
  ShakeData landing;
  /// A power-up taken (wings, immunity, boost).
  ShakeData pickUp;
  /// An enemy, laser, wall, gear or bullet ending the run.
  ShakeData death;
  /// Vibrations where the platform has them: a run's end and a power-up taken, ms (1 to 1000).
  int deathBuzzMilliseconds = 0;
  int pickUpBuzzMilliseconds = 0;
  BurstData wingsBurst;
  BurstData immunityBurst;
  BurstData boostBurst;
};

/// Parses and checks the text of an effects file; `file` names it in errors.
/// Throws ContentError "<file>: <field>: <what is wrong>".
EffectsContentData ParseEffectsContent(const std::string& text, const std::string& file);
/// Reads and checks `path`; a file that cannot be read is a ContentError too.
EffectsContentData LoadEffectsContent(const std::string& path);
/// LoadEffectsContent of content/effects.json under AssetRoot().
EffectsContentData LoadEffectsContent();

}  // namespace updraft
