#pragma once
// TouchToPlayCtrl: runs when the game scene starts. Shows the info panel the
// first time the game is played on this device (preference "ShowInfoPanel"),
// and after a continue freezes the game (time scale 0) and counts "3", "2",
// "1", "0" on unscaled time, one number per real second, before play resumes
// at the saved time scale.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class TouchToPlayCtrl : public Behaviour {
 public:
  /// Preference: 1 once the info panel has been shown on this device.
  static constexpr const char* kShowInfoPanelKey = "ShowInfoPanel";

  /// Text label of the countdown. Setting.
  Ref<GameObject> countDownTxt;
  /// Panel holding the countdown; active in the scene as loaded. Setting.
  Ref<GameObject> countDownPanel;
  /// The first-time info panel; its button calls OnTouchToPlayButtonClick. Setting.
  Ref<GameObject> touchToPlayPanel;
  /// Time scale saved when the countdown froze the game; restored at its end.
  float timeScale = 1;
  /// Next number to show. Setting; a negative start shows nothing and ends
  /// the countdown at its first step.
  std::int32_t count = 3;

  /// Hides the info panel and arms the countdown.
  void OnTouchToPlayButtonClick();
  /// Counts down again from the start setting of `count`, with the game
  /// frozen (time scale 0) and `resumeTimeScale` given back at the end: the
  /// way back into a paused run. Restarts a countdown already running.
  void CountDownFrom(float resumeTimeScale);
  /// The countdown is running (armed, not yet over).
  bool showCountDown() const { return showCountDown_; }

 protected:
  void Start() override;
  /// Runs the countdown; reads unscaled time, so it goes on at time scale 0.
  void Update() override;
  /// A countdown cut off by a scene change gives the time back.
  void OnDestroy() override;

 private:
  float nextCount = 0;
  std::int32_t startCount_ = 3;
  bool showCountDown_ = false;
  // This behaviour set the time scale to 0 and has not given it back yet.
  bool frozen_ = false;
};

}  // namespace updraft
