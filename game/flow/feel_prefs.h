#pragma once
// FeelPrefs: the player's two feel settings, kept in the preferences.
// "ReduceMotion" (1: no screen ripple, no camera shakes, no flashes, no
// sliding banners) and "Haptics" (0: no vibration). A device that has never
// stored "ReduceMotion" starts the way its platform asks (a browser's
// prefers-reduced-motion). A world system, so every scene reads the same
// state; made when a scene is built, so play never makes it.
#include "engine/core/system.h"

namespace updraft {

class World;

class FeelPrefs : public System {
 public:
  static constexpr const char* kReduceMotionKey = "ReduceMotion";
  static constexpr const char* kHapticsKey = "Haptics";

  /// Reads both settings from `world`'s preferences (and its device).
  explicit FeelPrefs(World& world);
  /// The world's settings, made on first use.
  static FeelPrefs& Of(World& world);
  /// The world's settings if made, else nullptr (for the effects that only ask).
  static const FeelPrefs* Find(const World& world);
  /// True when `world` has its settings and they ask for reduced motion.
  static bool MotionReduced(const World& world);

  bool reduceMotion() const { return reduceMotion_; }
  bool haptics() const { return haptics_; }
  /// Stores the setting at once.
  void SetReduceMotion(bool on);
  void SetHaptics(bool on);

  /// Lengths of the vibrations, ms (content/effects.json's haptics).
  int deathBuzzMilliseconds = 0;
  int pickUpBuzzMilliseconds = 0;

  /// A short vibration of `milliseconds` where the platform has one, unless
  /// haptics are off.
  void Buzz(int milliseconds);
  /// The run's end, a power-up taken: their vibrations in `world`, if it has settings.
  static void BuzzDeath(World& world);
  static void BuzzPickUp(World& world);

 private:
  World& world_;
  bool reduceMotion_ = false;
  bool haptics_ = true;
};

}  // namespace updraft
