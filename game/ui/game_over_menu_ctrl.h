#pragma once
// GameOverMenuCtrl: the game-over canvas of "LevelVertical" (with an Animator
// whose bool "ShowGameOver" brings it in, and a UITweenerCtrl). The run
// manager fills it (ScoreView) when a run ends. It offers play again, home,
// and one continue per run for watching a rewarded ad.
//
// The canvas must be active when the scene loads: its start registers it
// with the run manager and hides the continue of a run that already used it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/sprite.h"
#include "game/flow/run_end.h"
#include "game/flow/score_view.h"

namespace updraft {

class Button;

class GameOverMenuCtrl : public Behaviour, public ScoreView {
 public:
  /// Text label of the best score. Setting.
  Ref<GameObject> highScoreTxtObj;
  /// Text label of the run's score. Setting.
  Ref<GameObject> currentScoreTxtObj;
  /// The continue button (a Button on it is greyed out while no ad is ready). Setting.
  Ref<GameObject> rewardAdsObj;
  /// The "NEW BEST" mark: shown, popping in, with the sound "NewBest", when
  /// the run's score beats the best the scene started with; hidden
  /// otherwise. Setting; may be empty.
  Ref<GameObject> newBestObj;
  /// The first-time info panel: the page closes it when it opens, so a
  /// player who never pressed its button does not find it over the page.
  /// Setting; may be empty.
  Ref<GameObject> infoPanelObj;
  /// The line that says what ended the run: a Text, and an Image beside it
  /// (the hazard's sprite, or `fallIcon` for a fall). Settings; may be empty.
  Ref<GameObject> causeTxtObj;
  Ref<GameObject> causeIconObj;
  /// The icon of a fall. Setting.
  std::shared_ptr<const Sprite> fallIcon;
  /// The line's text by hazard kind, "fell" and "default" (content/ui.json's "causes"). Setting.
  std::vector<std::pair<std::string, std::string>> causeTexts;

  /// The text `causeTexts` gives for `kind`, else its "default", else "".
  std::string_view CauseText(std::string_view kind) const;

  /// Best score into its label; the run's score into its label at 0.85 of
  /// full size, pulsing to full size and back (unscaled time). A missing
  /// label is skipped; without a run manager nothing happens. The cause line
  /// shows the run manager's lastRunEnd (hidden when it has none).
  void SetupVariables() override;
  /// Whether the last SetupVariables celebrated a new best.
  bool showedNewBest() const { return showedNewBest_; }
  /// New run behind the loading screen: no countdown, ResetVariables, StartRun.
  void onClickPlayAgainBtn();
  /// "Menu" replaces this scene at the end of the frame, directly; no
  /// countdown; ResetVariables.
  void onHomeClickBtn();
  /// Asks the ad controller to show the rewarded ad; nothing happens when
  /// there is no ad controller or no ad is loaded.
  void ShowRewardAdd();

 protected:
  void Start() override;
  /// Keeps the continue button's interactable flag in step with the ad.
  void Update() override;

 private:
  void ShowCause(const RunEnd& end);

  ComponentOn<Button> rewardAdsButton_;
  int bestAtStart_ = 0;
  bool showedNewBest_ = false;
};

}  // namespace updraft
