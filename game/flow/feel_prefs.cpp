#include "game/flow/feel_prefs.h"

#include "engine/core/device.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"

namespace updraft {

FeelPrefs::FeelPrefs(World& world) : world_(world) {
  Prefs& prefs = world.prefs();
  reduceMotion_ = prefs.HasKey(kReduceMotionKey) ? prefs.GetInt(kReduceMotionKey) != 0
                                                   : world.device().prefersReducedMotion;
  haptics_ = prefs.GetInt(kHapticsKey, 1) != 0;
}

FeelPrefs& FeelPrefs::Of(World& world) { return world.GetOrAddSystem<FeelPrefs>(world); }

const FeelPrefs* FeelPrefs::Find(const World& world) { return world.GetSystem<FeelPrefs>(); }

bool FeelPrefs::MotionReduced(const World& world) {
  const FeelPrefs* feel = Find(world);
  return feel && feel->reduceMotion();
}

void FeelPrefs::SetReduceMotion(bool on) {
  reduceMotion_ = on;
  world_.prefs().SetInt(kReduceMotionKey, on ? 1 : 0);
}

void FeelPrefs::SetHaptics(bool on) {
  haptics_ = on;
  world_.prefs().SetInt(kHapticsKey, on ? 1 : 0);
}

void FeelPrefs::BuzzDeath(World& world) {
  if (FeelPrefs* feel = world.GetSystem<FeelPrefs>()) feel->Buzz(feel->deathBuzzMilliseconds);
}

void FeelPrefs::BuzzPickUp(World& world) {
  if (FeelPrefs* feel = world.GetSystem<FeelPrefs>()) feel->Buzz(feel->pickUpBuzzMilliseconds);
}

void FeelPrefs::Buzz(int milliseconds) {
  if (haptics_) world_.device().Vibrate(milliseconds);
}

}  // namespace updraft
