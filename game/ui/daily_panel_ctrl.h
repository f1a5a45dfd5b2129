#pragma once
// DailyPanelCtrl: the daily climb's panel on the main menu, opened from its
// DAILY button. It shows today's date and best, the streak of consecutive
// days played and the scores of the last days (DailyClimb's records), and
// starts today's climb from its CLIMB button.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace updraft {

class DailyPanelCtrl : public Behaviour {
 public:
  /// What is shown and hidden (the dim and the panel). Setting.
  Ref<GameObject> panelObj;
  /// Text labels the panel fills. Settings; a missing one is skipped.
  Ref<GameObject> dateTxtObj;
  Ref<GameObject> bestTxtObj;
  Ref<GameObject> streakTxtObj;
  /// One row per earlier day, yesterday first: a date label and a score label. Settings.
  std::vector<Ref<GameObject>> rowDateTxtObjs;
  std::vector<Ref<GameObject>> rowScoreTxtObjs;
  /// The label of the ghost switch. Setting.
  Ref<GameObject> ghostTxtObj;

  /// Reads the records and shows the panel. When the clock gives no daily
  /// day, the panel says so and its CLIMB does nothing.
  void Open();
  /// Hides the panel.
  void Close();
  /// Closes the panel and starts today's climb through the main menu's
  /// onClickDailyBtn (on this object).
  void onClickClimbBtn();
  bool isOpen() const;
  /// Turns the ghost of the best run on or off (the preference
  /// DailyClimb::kShowGhostPref) and says which on its label.
  void onClickGhostBtn();

  /// The texts the last Open wrote (tests, tools).
  const std::string& shownBest() const { return shownBest_; }
  const std::string& shownStreak() const { return shownStreak_; }

 protected:
  void Start() override;

 private:
  std::string shownBest_;
  std::string shownStreak_;
};

}  // namespace updraft
