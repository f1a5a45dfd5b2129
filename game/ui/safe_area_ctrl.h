#pragma once
// SafeAreaCtrl: keeps its object's rect the part of its parent (the canvas)
// that no notch, rounded corner or system bar covers, from the screen's
// safe-area insets. Controls placed below it stay clear of them on any phone;
// on a screen without insets the rect is the whole canvas.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class RectTransform;

class SafeAreaCtrl : public Behaviour {
 public:
  /// Applies the current insets at once (also done every frame).
  void Apply();

 protected:
  void Start() override { Apply(); }
  /// Insets change when a phone rotates or a browser bar comes and goes.
  void LateUpdate() override { Apply(); }

 private:
  Ref<RectTransform> rect_;
};

}  // namespace updraft
