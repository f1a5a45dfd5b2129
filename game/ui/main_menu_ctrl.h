#pragma once
// MainMenuCtrl: the main-menu canvas of "Menu" (tag "MainMenu", with a
// UITweenerCtrl beside it). Shows the best score when the run manager asks
// (ScoreView), starts a run from the play button, and opens three outside
// pages from its link buttons once their press animation has played.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "game/flow/score_view.h"

namespace updraft {

class UITweenerCtrl;

class MainMenuCtrl : public Behaviour, public ScoreView {
 public:
  /// Text label of the best score. Setting.
  Ref<GameObject> highScoreObj;
  /// Text label that tells the player once that a saved best could not be
  /// read and where it was kept; hidden otherwise. Setting.
  Ref<GameObject> saveNoticeObj;
  /// Link buttons. Settings.
  Ref<GameObject> instagramButton;
  Ref<GameObject> youtubeButton;
  Ref<GameObject> patreonButton;
  /// The UITweenerCtrl on this object, taken at start.
  Ref<UITweenerCtrl> uiTweenCtrlComp;

  /// The outside addresses the link buttons open. Settings; an empty one opens nothing.
  std::string instagramUrl;
  std::string youtubeUrl;
  std::string patreonUrl;

  /// Pops the three link buttons into view, one after another.
  void setUpInfoButtons();
  /// Writes the run manager's best score (0 without a run manager) to the
  /// label and grows it into view from nothing. Without a label, nothing
  /// happens. May run before this behaviour has started (the run manager's
  /// start calls it). When the run manager kept a damaged best aside, the
  /// save notice says so, once: the manager forgets it then.
  void SetupVariables() override;
  /// Starts a run: ResetVariables and StartRun of the run manager (none: nothing).
  void onClickPlayBtn();
  /// Starts today's daily climb (DailyClimb): the same climb for every
  /// player on this UTC day. Nothing when the clock gives no daily day (a
  /// warning in the log) or there is no run manager.
  void onClickDailyBtn();
  /// Press animation of the button, then, 0.2 s of game time after the press,
  /// the address goes to the device (Device::OpenURL).
  void onClickInstaButton();
  void onClickYoutubeButton();
  void onClickPatreonButton();

 protected:
  void Start() override;

 private:
  void ShowSaveNotice();
  UITweenerCtrl* Tweener();
  void OpenAfterPress(GameObject* button, const std::string& url);
};

}  // namespace updraft
