#pragma once
// UIMenuCtrl: the in-game menu of "LevelVertical". Pauses and resumes the
// game through the global time scale, switches sound through the sound
// player, and hands the scene's score label to the run manager. Each control
// is a pair of buttons of which one is visible at a time.
//
// The pause and sound buttons act 0.2 s of GAME time after the press (after
// their press animation), so a press while the game stands still takes
// effect once it runs again. Resume acts at once.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class UITweenerCtrl;

class UIMenuCtrl : public Behaviour {
 public:
  /// Visible while sound is off; pressing it switches sound on. Setting.
  Ref<GameObject> muteAudioGameObj;
  /// Visible while sound is on; pressing it switches sound off. Setting.
  Ref<GameObject> enableAudioGameObj;
  /// Resume button, visible while paused. Setting.
  Ref<GameObject> playGameBtnObj;
  /// Pause button, visible while the game runs. Setting.
  Ref<GameObject> pauseGameBtnObj;
  /// Time scale saved by the pause; restored by resume.
  float timeScale = 1;
  /// The UITweenerCtrl on this object, taken at start.
  Ref<UITweenerCtrl> uitweenerCtrl;
  /// Text label of the current score. Setting.
  Ref<GameObject> scoreCalGameObj;

  /// Press animation of muteAudioGameObj, then sound on and the buttons shown.
  void OnMuteButtonClicked();
  /// Press animation of enableAudioGameObj, then sound off and the buttons shown.
  void OnAudioOnButtonClicked();
  /// Press animation of pauseGameBtnObj, then the resume button replaces it,
  /// the current time scale is saved and the time scale := 0.
  void OnPauseButtonClicked();
  /// At once: the pause button replaces the resume button and the saved time
  /// scale comes back.
  void OnPlayButtonClicked();
  /// Pauses at once, without the press animation: the game left the
  /// foreground (lost focus, a hidden page). Nothing while already paused,
  /// while the game stands still (a countdown), or once the run is lost.
  void PauseNow();
  /// Shows the sound pair for the sound state and the pause pair in the
  /// running state; a pair with a missing button is left alone.
  void SetupAudioVariables();
  /// The sound state the buttons show.
  bool isAudioBtnOn() const { return isAudioBtnOn_; }
  /// This menu has paused the game and not resumed it.
  bool isPaused() const { return paused_; }

 protected:
  void Start() override;
  /// The pause ends with the scene: a menu destroyed while paused gives the
  /// time back, so the next scene does not start frozen.
  void OnDestroy() override;

 private:
  void AfterPress(GameObject* button, void (UIMenuCtrl::*action)());
  void SwitchSoundOn();
  void SwitchSoundOff();
  void Pause();

  bool isAudioBtnOn_ = true;
  bool paused_ = false;
};

}  // namespace updraft
