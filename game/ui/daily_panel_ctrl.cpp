#include "game/ui/daily_panel_ctrl.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_text.h"
#include "game/ui/main_menu_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void SetDailyPanelText(const Ref<GameObject>& object, const std::string& text) {
  if (GameObject* o = object.Get())
    if (auto* label = o->GetComponent<Text>()) label->SetText(text);
}

}  // namespace FILE_LOCAL
}  // namespace

void DailyPanelCtrl::Start() {
  if (GameObject* panel = panelObj.Get()) panel->SetActive(false);
}

bool DailyPanelCtrl::isOpen() const {
  const GameObject* panel = panelObj.Get();
  return panel && panel->activeSelf();
}

void DailyPanelCtrl::Open() {
  DailyClimb& daily = DailyClimb::Of(world());
  const std::optional<DayNumber> today = daily.Today();
  const std::vector<DailyEntry> history = daily.History();
  auto bestOf = [&history](DayNumber day) -> std::optional<int> {
    for (const DailyEntry& entry : history)
      if (entry.day == day) return entry.best;
    return std::nullopt;
  };
  if (!today) {
    shownBest_ = "CHECK THE CLOCK";
    shownStreak_.clear();
    FILE_LOCAL::SetDailyPanelText(dateTxtObj, "NO DATE");
  } else {
    const std::optional<int> best = bestOf(*today);
    shownBest_ = best ? ScoreText(*best) : "NOT YET";
    const int streak = DailyStore::Streak(history, *today);
    shownStreak_ = "STREAK: " + std::to_string(streak) + (streak == 1 ? " DAY" : " DAYS");
    FILE_LOCAL::SetDailyPanelText(dateTxtObj, FormatDailyDate(*today));
  }
  FILE_LOCAL::SetDailyPanelText(ghostTxtObj, daily.ghostsOn() ? "GHOST: ON" : "GHOST: OFF");
  FILE_LOCAL::SetDailyPanelText(bestTxtObj, shownBest_);
  FILE_LOCAL::SetDailyPanelText(streakTxtObj, shownStreak_);
  for (std::size_t i = 0; i < rowDateTxtObjs.size(); ++i) {
    std::string date, score;
    if (today) {
      const DayNumber day = *today - 1 - static_cast<DayNumber>(i);
      date = FormatDailyDate(day);
      const std::optional<int> best = bestOf(day);
      score = best ? ScoreText(*best) : "-";
    }
    FILE_LOCAL::SetDailyPanelText(rowDateTxtObjs[i], date);
    if (i < rowScoreTxtObjs.size()) FILE_LOCAL::SetDailyPanelText(rowScoreTxtObjs[i], score);
  }
  if (GameObject* panel = panelObj.Get()) panel->SetActive(true);
}

void DailyPanelCtrl::onClickGhostBtn() {
  DailyClimb& daily = DailyClimb::Of(world());
  daily.SetGhostsOn(!daily.ghostsOn());
  FILE_LOCAL::SetDailyPanelText(ghostTxtObj, daily.ghostsOn() ? "GHOST: ON" : "GHOST: OFF");
}

void DailyPanelCtrl::Close() {
  if (GameObject* panel = panelObj.Get()) panel->SetActive(false);
}

void DailyPanelCtrl::onClickClimbBtn() {
  if (!DailyClimb::Of(world()).Today()) return;
  Close();
  if (auto* menu = GetComponent<MainMenuCtrl>()) menu->onClickDailyBtn();
}

}  // namespace updraft
