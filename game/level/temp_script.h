#pragma once
// tempScript: when first enabled, activates its object and every object below it.
#include "engine/core/behaviour.h"

namespace updraft {

class tempScript : public Behaviour {
 protected:
  void Start() override;
};

}  // namespace updraft
