#pragma once
// Advances every enabled Animator and ParticleSystem of a world once per
// frame on game time, in the LateFrame phase at order kOrder: after every
// LateUpdate hook, before the camera rig and the tweens. Animators and
// particle systems join it by themselves when enabled.
#include <vector>

#include "engine/core/system.h"

namespace updraft {

class Animator;
class ParticleSystem;
class World;

class AnimationSystem : public System {
 public:
  static constexpr int kOrder = -100;

  /// The world's animation system, added on first use.
  static AnimationSystem& Of(World& world);

  // Room for every animator a scene enables, so one enabled in play (the
  // loading screen's, a pooled object's) finds it.
  AnimationSystem() {
    animators_.reserve(256);
    particles_.reserve(64);
  }

  int order() const override { return kOrder; }
  void LateFrame(World& world) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);

 private:
  // Removal nulls the entry; the lists are compacted after each advance, so
  // enabling and disabling inside a callback is safe.
  std::vector<Animator*> animators_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace updraft
