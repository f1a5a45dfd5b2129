#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void Null(std::vector<T*>& list, T& item) {
  std::replace(list.begin(), list.end(), &item, static_cast<T*>(nullptr));
}
template <class T>
void Compact(std::vector<T*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
}  // namespace FILE_LOCAL
}  // namespace

AnimationSystem& AnimationSystem::Of(World& world) {
  return world.GetOrAddSystem<AnimationSystem>();
}

void AnimationSystem::LateFrame(World& world) {
  const float dt = world.time().deltaTime();
  // Index loops: a pose may activate objects whose animators join the list.
  for (std::size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->Advance(dt);
  for (std::size_t i = 0; i < particles_.size(); ++i)
    if (ParticleSystem* p = particles_[i]) p->Simulate(dt);
  FILE_LOCAL::Compact(animators_);
  FILE_LOCAL::Compact(particles_);
}

void AnimationSystem::Add(Animator& animator) { FILE_LOCAL::AddOnce(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { FILE_LOCAL::Null(animators_, animator); }
void AnimationSystem::Add(ParticleSystem& system) { FILE_LOCAL::AddOnce(particles_, system); }
void AnimationSystem::Remove(ParticleSystem& system) { FILE_LOCAL::Null(particles_, system); }

}  // namespace updraft
