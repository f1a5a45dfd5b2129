#pragma once
// What the run manager asks of the menus that show its scores: the main menu
// (on the object tagged "MainMenu") and the game-over menu (on the game-over
// canvas). Their behaviours derive from it next to Behaviour, so the run
// manager finds them with GetComponent<ScoreView>() without knowing the menus.

namespace updraft {

class ScoreView {
 public:
  virtual ~ScoreView() = default;
  /// Shows the run manager's scores (ScoreManagerCtrl::instance). Main thread.
  virtual void SetupVariables() = 0;
};

}  // namespace updraft
