#pragma once
// EnvSpwanerCtrl, the level progression, on the object named
// "Environment Swapner". Only the field the run manager reads when a
// continue is prepared is declared so far; the level progression fills in
// the rest of the class.
#include <cstdint>

#include "engine/core/behaviour.h"

namespace updraft {

class EnvSpwanerCtrl : public Behaviour {
 public:
  /// Index of the level kind being played.
  std::int32_t currentLevelIndex = 0;
};

}  // namespace updraft
