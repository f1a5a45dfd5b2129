#include "game/ui/pause_screen_ctrl.h"

#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"

namespace updraft {

void PauseScreenCtrl::Start() {
  if (GameObject* screen = screenObj.Get()) screen->SetActive(false);
}

bool PauseScreenCtrl::shown() const {
  const GameObject* screen = screenObj.Get();
  return screen && screen->activeSelf();
}

void PauseScreenCtrl::LateUpdate() {
  GameObject* screen = screenObj.Get();
  const UIMenuCtrl* owner = menu.Get();
  if (!screen || !owner) return;
  if (screen->activeSelf() != owner->isPaused()) screen->SetActive(owner->isPaused());
}

void PauseScreenCtrl::OnResumeClicked() {
  UIMenuCtrl* owner = menu.Get();
  if (!owner || !owner->isPaused()) return;
  const float resumeScale = owner->timeScale;
  owner->OnPlayButtonClicked();
  // Both in this frame: no game frame runs between the pause and the countdown.
  if (TouchToPlayCtrl* count = countdown.Get()) count->CountDownFrom(resumeScale);
  if (GameObject* screen = screenObj.Get()) screen->SetActive(false);
}

void PauseScreenCtrl::LeaveRun() {
  if (UIMenuCtrl* owner = menu.Get(); owner && owner->isPaused()) owner->OnPlayButtonClicked();
  if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
    manager->CalculateHighScore();
    manager->enableCountDown = false;
  }
}

void PauseScreenCtrl::OnRestartClicked() {
  LeaveRun();
  if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
    manager->ResetVariables();
    manager->StartRun();
  }
}

void PauseScreenCtrl::OnHomeClicked() {
  LeaveRun();
  world().LoadScene("Menu");
  if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) manager->ResetVariables();
}

}  // namespace updraft
