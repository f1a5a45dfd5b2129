#pragma once
// The active camera impulses of a world (owned by the CameraRigSystem).
// Fixed capacity, so firing and summing never allocate; when full, the
// impulse closest to its end makes room.
#include <array>

#include "engine/math/types.h"
#include "engine/rig/impulse_definition.h"

namespace updraft {

class Random;

class ImpulseManager {
 public:
  static constexpr int kCapacity = 32;

  /// Adds an impulse starting at `gameTime` / `unscaledTime` (seconds).
  void Add(const ImpulseDefinition& definition, Vector3 velocity, double gameTime, double unscaledTime,
           Random& random);
  /// The summed displacement of every impulse at the given times, world
  /// units. Expired impulses are dropped.
  Vector3 GetImpulse(double gameTime, double unscaledTime);
  /// Impulses not yet expired (as of the last GetImpulse).
  int activeCount() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  struct Impulse {
    ImpulseDefinition definition;
    Vector3 velocity{0, 0, 0};
    double start = 0;
    float phase[4] = {0, 0, 0, 0};
  };
  std::array<Impulse, kCapacity> impulses_{};
  int count_ = 0;
};

}  // namespace updraft
