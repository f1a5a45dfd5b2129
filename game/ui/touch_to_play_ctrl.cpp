#include "game/ui/touch_to_play_ctrl.h"

#include <charconv>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {

void TouchToPlayCtrl::Start() {
  startCount_ = count;
  Prefs& prefs = world().prefs();
  GameObject* panel = touchToPlayPanel.Get();
  if (prefs.HasKey(kShowInfoPanelKey) && prefs.GetInt(kShowInfoPanelKey) != 0) {
    if (panel) panel->SetActive(false);
  } else {
    if (panel) panel->SetActive(true);
    prefs.SetInt(kShowInfoPanelKey, 1);
  }

  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager || !manager->enableCountDown) {
    if (GameObject* countdown = countDownPanel.Get()) countdown->SetActive(false);
    return;
  }
  timeScale = world().time().timeScale();
  world().time().SetTimeScale(0);
  frozen_ = true;
  manager->enableCountDown = false;
  OnTouchToPlayButtonClick();
}

void TouchToPlayCtrl::CountDownFrom(float resumeTimeScale) {
  timeScale = resumeTimeScale;
  world().time().SetTimeScale(0);
  frozen_ = true;
  count = startCount_;
  nextCount = 0;
  // The number shows from the first frame, never the last one of an earlier countdown.
  if (GameObject* label = countDownTxt.Get())
    if (auto* text = label->GetComponent<Text>()) text->SetText("");
  if (GameObject* panel = countDownPanel.Get()) panel->SetActive(true);
  showCountDown_ = true;
}

void TouchToPlayCtrl::OnTouchToPlayButtonClick() {
  if (GameObject* panel = touchToPlayPanel.Get()) panel->SetActive(false);
  showCountDown_ = true;
}

void TouchToPlayCtrl::Update() {
  // A missing panel still counts, so a continue never leaves the game frozen.
  GameObject* panel = countDownPanel.Get();
  // A hidden panel holds the count. After a normal start, the info button arms the countdown but
  // no number is shown and time is left alone.
  if (panel && !panel->activeInHierarchy()) return;
  const float now = world().time().unscaledTime();
  if (!(now > nextCount) || !showCountDown_) return;
  // Anything below 0 ends it too: a count that skipped -1 would never end.
  if (count < 0) {
    showCountDown_ = false;
    frozen_ = false;
    world().time().SetTimeScale(timeScale);
    if (panel) panel->SetActive(false);
    return;
  }
  // From count 3, the numbers 3, 2, 1 and 0 appear about a second apart, and play resumes about
  // four seconds after the first.
  nextCount = now + 1;
  if (GameObject* label = countDownTxt.Get())
    if (auto* text = label->GetComponent<Text>()) {
      char digits[16];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, count);
      (void)ec;  // 16 characters hold every int
      // to_chars writes no terminating zero, so the length comes from the end pointer.
      text->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
  --count;
}

void TouchToPlayCtrl::OnDestroy() {
  if (frozen_) world().time().SetTimeScale(timeScale);
}

}  // namespace updraft
