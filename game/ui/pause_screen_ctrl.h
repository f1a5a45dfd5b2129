#pragma once
// PauseScreenCtrl: the screen over a paused run. It shows while the in-game
// menu (UIMenuCtrl) has the game paused, however the pause came (the pause
// button, Escape or P, a lost focus or a hidden page), dims the game and
// offers resume, restart and home. Resume goes back through the continue's
// countdown (TouchToPlayCtrl), so the player has a moment to find the
// character again before it moves. The in-game menu's own buttons (the
// resume and the sound pair) stay above the dim and keep working.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class TouchToPlayCtrl;
class UIMenuCtrl;

class PauseScreenCtrl : public Behaviour {
 public:
  /// The screen's content (dim, title, buttons); shown while paused. Setting.
  Ref<GameObject> screenObj;
  /// The in-game menu whose pause this screen shows. Setting.
  Ref<UIMenuCtrl> menu;
  /// The countdown that runs before a resumed run moves. Setting; without
  /// one, resume is at once.
  Ref<TouchToPlayCtrl> countdown;

  /// Ends the pause: the saved time scale comes back after the countdown.
  /// Nothing unless paused.
  void OnResumeClicked();
  /// Abandons the run for a new one behind the loading screen (a score above
  /// the best is kept first, as a finished run's would be).
  void OnRestartClicked();
  /// Abandons the run for the main menu (keeping a new best first).
  void OnHomeClicked();
  /// The screen is up.
  bool shown() const;

 protected:
  void Start() override;
  /// Shows or hides the screen with the menu's pause state.
  void LateUpdate() override;

 private:
  /// Gives the time back before a scene change (the loading screen waits in game time).
  void LeaveRun();
};

}  // namespace updraft
