#pragma once
// Singleton<T>, the one rule by which the game's reachable singletons fill
// their public static field `T::instance`: the first live object holds it
// until that object is destroyed; a copy that sets up while it lives leaves
// it alone. Both scenes carry the flow singletons and either may load first,
// so whichever came first survives and the copy each later scene brings
// removes its own object. Main thread only.
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace updraft {

template <typename T>
struct Singleton {
  /// Takes `T::instance` for `self` unless another live object holds it.
  /// True when `self` holds it (now or already).
  static bool Register(T& self) noexcept {
    if (T::instance && T::instance != &self) return false;
    T::instance = &self;
    return true;
  }

  /// As Register; the holder's object survives scene loads, and a copy
  /// destroys its own object at the end of the frame (its hooks of this
  /// frame still run). True when `self` holds `T::instance`.
  static bool RegisterSurviving(T& self) {
    if (!Register(self)) {
      self.world().Destroy(self.gameObject());
      return false;
    }
    self.world().DontDestroyOnLoad(self.gameObject());
    return true;
  }

  /// Empties `T::instance` when `self` holds it; a copy's end leaves it alone.
  static void Clear(T& self) noexcept {
    if (T::instance == &self) T::instance = nullptr;
  }
};

}  // namespace updraft
