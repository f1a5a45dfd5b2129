#pragma once
// The level objects whose looks play on their parent (a platform's collider
// under its sprite, a power-up under its tile) find that animator the same way.
#include "engine/core/handle.h"

namespace updraft {

class Animator;
class Component;

/// `anim` := the Animator of `self`'s parent object (empty when the parent
/// has none). Without a parent `anim` keeps the value the template gave it.
void TakeParentAnimator(const Component& self, Ref<Animator>& anim);

}  // namespace updraft
