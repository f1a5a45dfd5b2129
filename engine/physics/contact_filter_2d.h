#pragma once
// What a cast or query may hit, and what one hit reports.
#include "engine/math/types.h"

namespace updraft {

class Collider2D;
class Rigidbody2D;

/// Selects the colliders a cast can hit. A default filter hits every solid
/// collider on any layer and skips triggers.
struct ContactFilter2D {
  /// Triggers count as hits (default false).
  bool useTriggers = false;
  /// Only colliders whose object's layer bit is set in `layerMask` count (default false: any layer).
  bool useLayerMask = false;
  /// Bit n = layer n; read only while `useLayerMask` is set (default: every layer).
  int layerMask = -1;

  /// Sets `layerMask` and switches `useLayerMask` on.
  void SetLayerMask(int mask) {
    layerMask = mask;
    useLayerMask = true;
  }
  /// Switches the layer test off again.
  void ClearLayerMask() { useLayerMask = false; }
  /// A filter that takes everything, triggers included.
  static ContactFilter2D NoFilter() {
    ContactFilter2D f;
    f.useTriggers = true;
    return f;
  }
};

/// One hit of a cast or ray. The pointers are valid for the current frame only
/// (objects can be destroyed at its end): never keep them across frames.
struct RaycastHit2D {
  /// World point where the hit surface was met.
  Vector2 point{0, 0};
  /// Unit normal of the hit surface, pointing back toward the caster.
  Vector2 normal{0, 0};
  /// World units travelled along the cast before the hit (0 to the cast's distance).
  float distance = 0;
  /// `distance` as a fraction of the cast's length.
  float fraction = 0;
  /// The collider hit; nullptr for "no hit".
  Collider2D* collider = nullptr;
  /// The body the hit collider belongs to, or nullptr for a static collider.
  Rigidbody2D* rigidbody = nullptr;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace updraft
