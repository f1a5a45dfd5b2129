#pragma once
// RotateCtrl: when first enabled, turns its object about its own z axis by a
// whole number of degrees drawn from 0 to 119, added to its rotation.
#include "engine/core/behaviour.h"

namespace updraft {

class RotateCtrl : public Behaviour {
 protected:
  void Start() override;
};

}  // namespace updraft
