#pragma once
// The pooled level objects in the camera's view: what the trace's "objects"
// lists (--trace-objects) and what the play sample (app/layout_sample.h)
// studies layouts from.
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace updraft {

class World;

struct ObjectInView {
  /// Its pool key ("NormalPlatform", "Spike", ...).
  std::string_view kind;
  /// The box around its solid colliders (or, with none, its triggers), and
  /// its centre; with no collider on, its place and a zero size.
  Vector2 center{0, 0};
  Vector2 size{0, 0};
  /// The first sprite of its tree; empty when it shows none.
  std::string_view sprite;
  enum class State { kSolid, kTrigger, kNone } state = State::kNone;
  /// What the game makes of it: a touch kills (tagged "Enemy"); the game
  /// moves it (a patrol, a bullet, a wall closing in); it launches the
  /// character (a jump platform, at `launchSpeed` units/s); its only solid
  /// collider is a circle.
  bool deadly = false;
  bool moves = false;
  bool launches = false;
  float launchSpeed = 0;
  bool round = false;
};

/// Fills `out` with the pooled objects active within the camera's height
/// (and 2 units beyond) in the world's order; empty without a camera.
/// Keeps `out`'s capacity.
void ObjectsInView(World& world, std::vector<ObjectInView>& out);

}  // namespace updraft
