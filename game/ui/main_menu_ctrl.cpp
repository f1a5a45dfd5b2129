#include "game/flow/score_text.h"
#include "game/ui/main_menu_ctrl.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {

void MainMenuCtrl::Start() {
  uiTweenCtrlComp = GetComponent<UITweenerCtrl>();
  setUpInfoButtons();
}

// Falls back to a lookup when the stored reference is empty, as it is before Start has run.
UITweenerCtrl* MainMenuCtrl::Tweener() {
  if (UITweenerCtrl* tweener = uiTweenCtrlComp.Get()) return tweener;
  return GetComponent<UITweenerCtrl>();
}

void MainMenuCtrl::setUpInfoButtons() {
  if (UITweenerCtrl* tweener = Tweener()) tweener->OnObjectsReveal({instagramButton, youtubeButton, patreonButton});
}

void MainMenuCtrl::SetupVariables() {
  ShowSaveNotice();
  GameObject* label = highScoreObj.Get();
  if (!label) return;
  label->transform().SetLocalScale({0, 0, 0});
  const int best = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->highScore : 0;
  ScoreDigits digits;
  if (auto* text = label->GetComponent<Text>()) text->SetText(FormatScore(best, digits));
  // Looked up here rather than through uiTweenCtrlComp: the run manager may
  // call this before this behaviour's own start.
  if (UITweenerCtrl* tweener = GetComponent<UITweenerCtrl>()) tweener->RevealText(label);
  else label->transform().SetLocalScale({1, 1, 1});
}

void MainMenuCtrl::ShowSaveNotice() {
  GameObject* notice = saveNoticeObj.Get();
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!notice || !manager || manager->damagedBestKeptAs.empty()) return;
  if (auto* text = notice->GetComponent<Text>())
    text->SetText("YOUR SAVED BEST COULD NOT BE READ\nIT IS KEPT AS " + manager->damagedBestKeptAs);
  notice->SetActive(true);
  manager->damagedBestKeptAs.clear();
}

void MainMenuCtrl::onClickPlayBtn() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  DailyClimb::Of(world()).BeginNormalRun();
  manager->ResetVariables();
  manager->StartRun();
}

void MainMenuCtrl::onClickDailyBtn() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  DailyClimb& daily = DailyClimb::Of(world());
  const std::optional<DayNumber> today = daily.Today();
  if (!today) {
    Log::Warning("daily climb not offered: the clock gives no date from 2000 to 2199");
    return;
  }
  daily.BeginDailyRun(*today);
  manager->ResetVariables();
  manager->StartRun();
}

void MainMenuCtrl::onClickInstaButton() { OpenAfterPress(instagramButton.Get(), instagramUrl); }
void MainMenuCtrl::onClickYoutubeButton() { OpenAfterPress(youtubeButton.Get(), youtubeUrl); }
void MainMenuCtrl::onClickPatreonButton() { OpenAfterPress(patreonButton.Get(), patreonUrl); }

void MainMenuCtrl::OpenAfterPress(GameObject* button, const std::string& url) {
  Sequence sequence;
  if (UITweenerCtrl* tweener = Tweener()) {
    sequence = tweener->OnClickAnimation(button);
  } else {
    sequence = Tweens::Of(world()).CreateSequence();
    // Equals the two 0.1 s halves of the press animation, so the page opens after the same 0.2 s
    // without a tweener.
    sequence.AppendInterval(2 * UITweenerCtrl::kPressStepSeconds);
  }
  // Checked only after the animation is made, so a button without an address still responds to the
  // press.
  if (url.empty()) return;
  // The world owns the tween system that runs this, so the pointer outlives the call.
  World* owner = &world();
  // The address is captured by value because the callback runs after this call has returned, when
  // the menu and its strings may be gone.
  sequence.AppendCallback([owner, url] { owner->device().OpenURL(url); });
}

}  // namespace updraft
