#include "game/player/pick_up_burst.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"

namespace updraft {

void PlayPickUpBurst(ParticleSystem* burst, const GameObject& powerUp) {
  if (!burst) return;
  Transform& place = burst->transform();
  if (!place.IsChildOf(powerUp.transform())) place.SetPosition(powerUp.transform().position());
  // Stop first: a burst still emitting from an earlier pick-up starts over here.
  burst->Stop();
  burst->Play();
}

}  // namespace updraft
