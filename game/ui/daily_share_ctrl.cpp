#include "game/ui/daily_share_ctrl.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {

void DailyShareCtrl::Start() {
  // The page is built hidden and shown at the run's end: the button comes
  // with it after a daily run only.
  if (GameObject* button = shareButtonObj.Get()) button->SetActive(DailyClimb::Of(world()).runDay().has_value());
}

void DailyShareCtrl::SetLabel(const char* text) {
  if (GameObject* label = labelTxtObj.Get())
    if (auto* t = label->GetComponent<Text>()) t->SetText(text);
}

void DailyShareCtrl::onClickShareBtn() {
  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  sharedLine_ = DailyClimb::Of(world()).ShareLine(manager ? manager->currentScore : 0);
  if (sharedLine_.empty()) return;
  switch (world().device().ShareText(sharedLine_)) {
    case Device::ShareResult::Copied: SetLabel("COPIED!"); break;
    case Device::ShareResult::Shared: SetLabel("SHARED!"); break;
    case Device::ShareResult::Failed: SetLabel("NO CLIPBOARD"); break;
  }
  restoreAt_ = world().time().unscaledTimeAsDouble() + confirmSeconds;
}

void DailyShareCtrl::Update() {
  if (restoreAt_ < 0 || world().time().unscaledTimeAsDouble() < restoreAt_) return;
  restoreAt_ = -1;
  SetLabel("SHARE");
}

}  // namespace updraft
