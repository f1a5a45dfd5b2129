#pragma once
// ScorePopCtrl: a small pop of its object (scale up, then back to full size
// over `duration` of real time) each time the Text on it changes after the
// first frame, so a scored point catches the eye without moving the label.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class Text;

class ScorePopCtrl : public Behaviour {
 public:
  /// Scale at the start of a pop. Setting.
  float popScale = 1.3f;
  /// Seconds of real time back to full size. Setting.
  float duration = 0.18f;

  /// The scale the pop gives `elapsed` seconds after it started: popScale
  /// easing out to 1 (1 from `duration` on).
  float ScaleAt(float elapsed) const;

 protected:
  void Start() override;
  /// Reads unscaled time: a pop during a pause still settles.
  void LateUpdate() override;

 private:
  Ref<Text> text_;
  std::string seen_;
  float elapsed_ = 0;
  bool popping_ = false;
};

}  // namespace updraft
