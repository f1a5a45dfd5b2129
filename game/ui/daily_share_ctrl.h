#pragma once
// DailyShareCtrl: the SHARE button of the game-over page, there only after
// a daily run. It hands the run's share line (DailyClimb::ShareLine) to the
// device's sharing and says on its label for a moment how that went.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class DailyShareCtrl : public Behaviour {
 public:
  /// The button: active only when the scene's run is a daily one. Setting.
  Ref<GameObject> shareButtonObj;
  /// Its text label. Setting.
  Ref<GameObject> labelTxtObj;
  /// How long the confirmation stays, seconds of unscaled time. Setting.
  float confirmSeconds = 2;

  /// Shares the run's line; the label reads "COPIED!", "SHARED!" or
  /// "NO CLIPBOARD" until confirmSeconds have passed, then "SHARE" again.
  void onClickShareBtn();
  /// The last line shared from this page ("" before).
  const std::string& sharedLine() const { return sharedLine_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetLabel(const char* text);

  std::string sharedLine_;
  double restoreAt_ = -1;
};

}  // namespace updraft
