/*
 * Looks exactly one level up, so an Animator on the object itself or on a grandparent is not
 * found.
 */
#include "game/player/parent_animator.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace updraft {

void TakeParentAnimator(const Component& self, Ref<Animator>& anim) {
  if (Transform* parent = self.gameObject().transform().parent()) anim = parent->gameObject().GetComponent<Animator>();
}

}  // namespace updraft
