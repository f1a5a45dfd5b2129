#pragma once
// The burst a power-up leaves where it was taken.
namespace updraft {

class GameObject;
class ParticleSystem;

/// Starts a fresh emission cycle of `burst` (nothing when null). A burst that
/// lives outside `powerUp`, shared by its pooled copies, is first moved to
/// the power-up's world position; one below the power-up stays where it is.
void PlayPickUpBurst(ParticleSystem* burst, const GameObject& powerUp);

}  // namespace updraft
