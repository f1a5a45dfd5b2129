#include "game/flow/score_text.h"
#include "game/ui/game_over_menu_ctrl.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kScoreLabelScale = 0.85f;

void SetNumber(GameObject& label, int value) {
  ScoreDigits digits;
  if (auto* text = label.GetComponent<Text>()) text->SetText(FormatScore(value, digits));
}

}  // namespace FILE_LOCAL
}  // namespace

void GameOverMenuCtrl::Start() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  manager->CanvasGameOverObj = gameObject();
  bestAtStart_ = manager->highScore;
  if (GameObject* mark = newBestObj.Get()) mark->SetActive(false);
  // The page fills on the death path, which allocates nothing.
  if (GameObject* cause = causeTxtObj.Get())
    if (auto* text = cause->GetComponent<Text>()) text->text.reserve(64);
  if (manager->showedRewaredAds) {
    if (GameObject* button = rewardAdsObj.Get()) button->SetActive(false);
    manager->showedRewaredAds = false;
  }
}

void GameOverMenuCtrl::Update() {
  GameObject* object = rewardAdsObj.Get();
  if (!object || !object->activeInHierarchy()) return;
  if (Button* button = rewardAdsButton_.Get(rewardAdsObj))
    button->interactable = AdsCtrl::instance && AdsCtrl::instance->IsRewardAdReady();
}

void GameOverMenuCtrl::SetupVariables() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  if (GameObject* info = infoPanelObj.Get()) info->SetActive(false);
  if (GameObject* best = highScoreTxtObj.Get()) FILE_LOCAL::SetNumber(*best, manager->highScore);
  if (GameObject* score = currentScoreTxtObj.Get()) {
    score->transform().SetLocalScale({FILE_LOCAL::kScoreLabelScale, FILE_LOCAL::kScoreLabelScale, FILE_LOCAL::kScoreLabelScale});
    FILE_LOCAL::SetNumber(*score, manager->currentScore);
    if (auto* tweener = GetComponent<UITweenerCtrl>()) tweener->RevealPingPongText(score);
  }
  ShowCause(manager->lastRunEnd);
  // A first run that scores nothing sets no record worth a fanfare.
  showedNewBest_ = manager->currentScore > bestAtStart_ && manager->currentScore > 0;
  if (GameObject* mark = newBestObj.Get()) {
    mark->SetActive(showedNewBest_);
    if (showedNewBest_) {
      mark->transform().SetLocalScale({0, 0, 0});
      if (auto* tweener = GetComponent<UITweenerCtrl>()) tweener->RevealText(mark);
    }
  }
  if (showedNewBest_) AudioManagerCtrl::PlayOnInstance("NewBest");
}

std::string_view GameOverMenuCtrl::CauseText(std::string_view kind) const {
  std::string_view fallback;
  for (const auto& [key, text] : causeTexts) {
    if (key == kind) return text;
    if (key == "default") fallback = text;
  }
  return fallback;
}

void GameOverMenuCtrl::ShowCause(const RunEnd& end) {
  const bool known = end.cause != RunEnd::Cause::None;
  const std::shared_ptr<const Sprite>& icon = end.cause == RunEnd::Cause::Fall ? fallIcon : end.icon;
  if (GameObject* label = causeTxtObj.Get()) {
    label->SetActive(known);
    if (auto* text = label->GetComponent<Text>())
      text->SetText(end.cause == RunEnd::Cause::Fall ? CauseText("fell") : known ? CauseText(end.hazard()) : "");
  }
  if (GameObject* image = causeIconObj.Get()) {
    image->SetActive(known && icon);
    if (auto* picture = image->GetComponent<Image>()) picture->sprite = icon;
  }
}

void GameOverMenuCtrl::onClickPlayAgainBtn() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  manager->enableCountDown = false;
  manager->ResetVariables();
  manager->StartRun();
}

void GameOverMenuCtrl::onHomeClickBtn() {
  // Requested before the manager check, so the way home works without a run manager.
  world().LoadScene("Menu");
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager) return;
  manager->enableCountDown = false;
  manager->ResetVariables();
}

void GameOverMenuCtrl::ShowRewardAdd() {
  if (AdsCtrl::instance) AdsCtrl::instance->ShowInterstitalRewardAd();
}

}  // namespace updraft
