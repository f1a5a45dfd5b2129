#include "game/ui/ui_menu_ctrl.h"

#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {

void UIMenuCtrl::Start() {
  // Without a sound player the buttons show sound as on.
  isAudioBtnOn_ = AudioManagerCtrl::instance ? AudioManagerCtrl::instance->isAudioOn : true;
  uitweenerCtrl = GetComponent<UITweenerCtrl>();
  SetupAudioVariables();
  if (GameObject* label = scoreCalGameObj.Get())
    if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
      // The label is handed over before the display call, so the manager already has it when it
      // shows the score.
      manager->currentScoreObj = label;
      manager->DisplayCurrentScore();
    }
}

void UIMenuCtrl::OnDestroy() {
  // Only a pause made by this menu is undone; otherwise the saved value could overwrite a time
  // scale set elsewhere.
  if (paused_) world().time().SetTimeScale(timeScale);
}

void UIMenuCtrl::SetupAudioVariables() {
  GameObject* mute = muteAudioGameObj.Get();
  GameObject* enable = enableAudioGameObj.Get();
  if (mute && enable) {
    mute->SetActive(!isAudioBtnOn_);
    enable->SetActive(isAudioBtnOn_);
  }
  GameObject* play = playGameBtnObj.Get();
  GameObject* pause = pauseGameBtnObj.Get();
  if (play && pause) {
    // This pair is put in the running state whatever paused_ says, so a call during a pause would
    // show the pause button over a frozen game.
    play->SetActive(false);
    pause->SetActive(true);
  }
}

// Takes the action as a member pointer so that the three buttons share one delay and one lifetime
// check. A missing tweener still gives a 0.2 s wait.
void UIMenuCtrl::AfterPress(GameObject* button, void (UIMenuCtrl::*action)()) {
  Sequence sequence;
  if (UITweenerCtrl* tweener = uitweenerCtrl.Get()) {
    sequence = tweener->OnClickAnimation(button);
  } else {
    sequence = Tweens::Of(world()).CreateSequence();
    sequence.AppendInterval(2 * UITweenerCtrl::kPressStepSeconds);
  }
  // The call outlives the press: the menu may be gone with its scene by then.
  Ref<UIMenuCtrl> self(this);
  sequence.AppendCallback([self, action] {
    if (UIMenuCtrl* menu = self.Get()) (menu->*action)();
  });
}

void UIMenuCtrl::OnMuteButtonClicked() { AfterPress(muteAudioGameObj.Get(), &UIMenuCtrl::SwitchSoundOn); }
void UIMenuCtrl::OnAudioOnButtonClicked() { AfterPress(enableAudioGameObj.Get(), &UIMenuCtrl::SwitchSoundOff); }
void UIMenuCtrl::OnPauseButtonClicked() { AfterPress(pauseGameBtnObj.Get(), &UIMenuCtrl::Pause); }

void UIMenuCtrl::SwitchSoundOn() {
  isAudioBtnOn_ = true;
  if (AudioManagerCtrl::instance) AudioManagerCtrl::instance->setIsAudioOn(true);
  // The state is changed first, because this call picks the visible button from it.
  SetupAudioVariables();
}

void UIMenuCtrl::SwitchSoundOff() {
  isAudioBtnOn_ = false;
  if (AudioManagerCtrl::instance) AudioManagerCtrl::instance->setIsAudioOn(false);
  SetupAudioVariables();
}

void UIMenuCtrl::Pause() {
  // A second press that waited out the first must not save the paused scale.
  if (paused_) return;
  if (GameObject* pause = pauseGameBtnObj.Get()) pause->SetActive(false);
  if (GameObject* play = playGameBtnObj.Get()) play->SetActive(true);
  timeScale = world().time().timeScale();
  world().time().SetTimeScale(0);
  paused_ = true;
}

void UIMenuCtrl::PauseNow() {
  // A game that already stands still (a countdown) or a run that is over has nothing to pause.
  if (paused_ || world().time().timeScale() == 0) return;
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  GameObject* player = manager ? manager->playerObj.Get() : nullptr;
  if (!player || !player->activeInHierarchy()) return;
  if (auto* character = player->GetComponent<PlayerAltJumpCtrl>(); character && character->isDying()) return;
  Pause();
}

void UIMenuCtrl::OnPlayButtonClicked() {
  if (GameObject* play = playGameBtnObj.Get()) play->SetActive(false);
  if (GameObject* pause = pauseGameBtnObj.Get()) pause->SetActive(true);
  world().time().SetTimeScale(timeScale);
  paused_ = false;
}

}  // namespace updraft
