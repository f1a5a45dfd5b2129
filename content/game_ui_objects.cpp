#include "content/game_ui_objects.h"

#include <memory>

#include "content/common_objects.h"
#include "content/menu_objects.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/constants.h"
#include "game/ui/game_over_menu_ctrl.h"
#include "game/ui/safe_area_ctrl.h"
#include "game/ui/score_pop_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {
namespace {

using namespace ui_kit;

/// "Hidden": the canvas's "Content" is off. "Shown": it is on and pops in
/// (scale 0 to a little over 1 and back to 1). Driven by "ShowGameOver".
std::shared_ptr<const AnimatorController> GameOverController() {
  auto hidden = std::make_shared<AnimationClip>();
  hidden->Active("Content", {{0, false}}).LocalScale("Content", {{0, {0, 0, 0}}});
  auto shown = std::make_shared<AnimationClip>();
  shown->Active("Content", {{0, true}})
      .LocalScale("Content", {{0, {0.2f, 0.2f, 1}}, {0.18f, {1.08f, 1.08f, 1}}, {0.3f, {1, 1, 1}}});
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("ShowGameOver", false)
      .AddState("Hidden", 0, /*loop=*/false, hidden)
      .AddState("Shown", 0, /*loop=*/false, shown)
      .AddTransition(AnimatorTransition::Between("Hidden", "Shown").When("ShowGameOver", true))
      .AddTransition(AnimatorTransition::Between("Shown", "Hidden").When("ShowGameOver", false));
  return c;
}

void AddInGameMenu(World& world) {
  GameObject& canvas = AddCanvas(world, "In-Game Menu", 10);
  canvas.AddComponent<UITweenerCtrl>().type = Ease::OutQuad;
  auto& menu = canvas.AddComponent<UIMenuCtrl>();
  Ref<UIMenuCtrl> handler(menu);
  // Everything sits in the part of the screen no notch or bar covers.
  GameObject& safe = AddStretched(world, "Safe Area", canvas);
  safe.AddComponent<SafeAreaCtrl>();

  // The band behind the score and the buttons reaches up over any notch,
  // so the climb never shows through the digits.
  GameObject& band = AddRect(world, "Score Band", safe, {0.5f, 1}, {0, -76 + 200}, {0, 152 + 400});
  band.GetComponent<RectTransform>()->anchorMin = {0, 1};
  band.GetComponent<RectTransform>()->anchorMax = {1, 1};
  AddImage(band, nullptr, Color{0.09f, 0.07f, 0.26f, 0.9f});
  GameObject& edge = AddRect(world, "Band Edge", band, {0.5f, 0}, {0, 3}, {0, 6});
  edge.GetComponent<RectTransform>()->anchorMin = {0, 0};
  edge.GetComponent<RectTransform>()->anchorMax = {1, 0};
  AddImage(edge, nullptr, Color{0.09f, 0.07f, 0.26f, 0.35f});

  const Vector2 topLeft{0, 1}, topRight{1, 1};
  const Vector2 left{72, -76}, right{-72, -76};
  menu.pauseGameBtnObj = AddRoundButton(world, "Pause Button", safe, topLeft, left, 96, "icon_pause.png",
                                        palette::kRound, [handler] {
                                          if (UIMenuCtrl* m = handler.Get()) m->OnPauseButtonClicked();
                                        });
  menu.playGameBtnObj = AddRoundButton(world, "Resume Button", safe, topLeft, left, 96, "icon_play.png", palette::kGo,
                                       [handler] {
                                         if (UIMenuCtrl* m = handler.Get()) m->OnPlayButtonClicked();
                                       });
  // On a keyboard, Escape or P pauses a run and resumes it again.
  for (const Ref<GameObject>& pauseOrResume : {menu.pauseGameBtnObj, menu.playGameBtnObj})
    if (GameObject* b = pauseOrResume.Get()) b->GetComponent<Button>()->shortcutKeys = {Key::Escape, Key::P};
  menu.enableAudioGameObj = AddRoundButton(world, "Sound On Button", safe, topRight, right, 96, "icon_sound_on.png",
                                           palette::kRound, [handler] {
                                             if (UIMenuCtrl* m = handler.Get()) m->OnAudioOnButtonClicked();
                                           });
  menu.muteAudioGameObj = AddRoundButton(world, "Sound Off Button", safe, topRight, right, 96,
                                         "icon_sound_off.png", palette::kRound, [handler] {
                                           if (UIMenuCtrl* m = handler.Get()) m->OnMuteButtonClicked();
                                         });

  GameObject& score = AddRect(world, Constants::UI_CURRENT_SCORE, safe, {0.5f, 1}, {0, -76}, {400, 112});
  AddDisplayText(world, score, "0", 84, palette::kLight, 7);
  score.AddComponent<ScorePopCtrl>();
  menu.scoreCalGameObj = score;
}

GameOverMenuCtrl& AddGameOverCanvas(World& world) {
  GameObject& canvas = AddCanvas(world, Constants::UI_CANVAS_GAME_OVER, 20);
  canvas.AddComponent<Animator>().controller = GameOverController();
  canvas.AddComponent<UITweenerCtrl>().type = Ease::InOutSine;
  auto& page = canvas.AddComponent<GameOverMenuCtrl>();
  Ref<GameOverMenuCtrl> handler(page);

  GameObject& content = AddStretched(world, "Content", canvas);
  // The dim catches presses, so a tap on the page does not reach the game behind it.
  AddImage(AddStretched(world, "Dim", content), nullptr, palette::kDim, true);

  GameObject& panel = AddRect(world, "Panel", content, {0.5f, 0.6f}, {0, 0}, {600, 480});
  AddImage(panel, UiSprite("ui_panel.png"), Color::White());
  AddText(AddRect(world, "Title", panel, {0.5f, 1}, {0, -84}, {520, 56}), "GAME OVER", 48, palette::kInk);
  AddText(AddRect(world, "Score Caption", panel, {0.5f, 0.5f}, {0, 78}, {520, 48}), "SCORE", 40, palette::kInk);
  GameObject& score = AddRect(world, "Run Score", panel, {0.5f, 0.5f}, {0, 0}, {520, 112});
  AddDisplayText(world, score, "0", 104, palette::kGold, 7);
  // The caption ends and the value starts 12 units either side of the centre.
  AddText(AddRect(world, "Best Caption", panel, {0.5f, 0.5f}, {-112, -96}, {200, 48}), "BEST", 40, palette::kInk,
          TextAnchor::MiddleRight);
  GameObject& best = AddRect(world, Constants::UI_HIGH_SCORE, panel, {0.5f, 0.5f}, {112, -96}, {200, 64});
  AddDisplayText(world, best, "0", 52, palette::kLight, 7, TextAnchor::MiddleLeft);
  page.currentScoreTxtObj = score;
  page.highScoreTxtObj = best;

  // Over the panel's top edge, in the face of the big numbers.
  GameObject& newBest = AddRect(world, "New Best", panel, {0.5f, 1}, {0, 4}, {420, 84});
  AddImage(newBest, UiSprite("ui_button.png"), palette::kHeart);
  AddDisplayText(world, AddRect(world, "Label", newBest, {0.5f, 0.5f}, {0, 6}, {400, 64}), "NEW BEST!", 52,
                 palette::kLight, 9);
  page.newBestObj = newBest;

  GameObject& resume = AddRect(world, "Continue Button", content, {0.5f, 0.36f}, {0, 0}, {384, 126});
  AddButton(resume, UiSprite("ui_button.png"), palette::kGo, [handler] {
    if (GameOverMenuCtrl* p = handler.Get()) p->ShowRewardAdd();
  });
  AddImage(AddRect(world, "Icon", resume, {0, 0.5f}, {66, 6}, {60, 60}), UiSprite("icon_video.png"), palette::kInk);
  AddText(AddRect(world, "Label", resume, {0.5f, 0.5f}, {30, 6}, {280, 48}), "CONTINUE", 40, palette::kInk);
  page.rewardAdsObj = resume;

  AddRoundButton(world, "Home Button", content, {0.5f, 0.22f}, {-100, 0}, 132, "icon_home.png", palette::kRound,
                 [handler] {
                   if (GameOverMenuCtrl* p = handler.Get()) p->onHomeClickBtn();
                 });
  AddRoundButton(world, "Play Again Button", content, {0.5f, 0.22f}, {100, 0}, 132, "icon_replay.png", palette::kPlay,
                 [handler] {
                   if (GameOverMenuCtrl* p = handler.Get()) p->onClickPlayAgainBtn();
                 });
  return page;
}

/// Returns the info panel.
GameObject& AddInfoAndCountdown(World& world) {
  GameObject& info = AddCanvas(world, "Info Panel", 25);
  // The game runs behind the panel, so its dim lets presses through to the
  // pause and sound buttons.
  AddImage(AddStretched(world, "Dim", info), nullptr, Color{0.05f, 0.04f, 0.15f, 0.4f});
  GameObject& panel = AddRect(world, "Panel", info, {0.5f, 0.55f}, {0, 0}, {600, 450});
  AddImage(panel, UiSprite("ui_panel.png"), Color::White());
  AddText(AddRect(world, "Title", panel, {0.5f, 1}, {0, -82}, {520, 48}), "HOW TO PLAY", 40, palette::kInk);
  // One label per line: the pixel font packs lines tight, these get air between them.
  const char* lines[] = {"HOLD THE LEFT OR", "RIGHT SIDE TO STEER.", "", "BOUNCE AS HIGH", "AS YOU CAN!"};
  float y = 76;
  for (const char* line : lines) {
    if (*line) AddText(AddRect(world, "Line", panel, {0.5f, 0.5f}, {0, y}, {540, 40}), line, 32, palette::kInk);
    y -= *line ? 46 : 22;
  }

  GameObject& countdown = AddCanvas(world, "Count Down", 30);
  AddImage(AddStretched(world, "Dim", countdown), nullptr, Color{0.05f, 0.04f, 0.15f, 0.45f}, true);
  GameObject& banner = AddRect(world, "Banner", countdown, {0.5f, 0.66f}, {0, 0}, {0, 108});
  banner.GetComponent<RectTransform>()->anchorMin = {0, 0.66f};
  banner.GetComponent<RectTransform>()->anchorMax = {1, 0.66f};
  AddImage(banner, nullptr, Color{0.09f, 0.07f, 0.26f, 0.8f});
  AddDisplayText(world, AddRect(world, "Caption", banner, {0.5f, 0.5f}, {0, 0}, {600, 80}), "GET READY", 64,
                 palette::kLight, 9);
  GameObject& disc = AddRect(world, "Backing", countdown, {0.5f, 0.48f}, {0, 0}, {300, 300});
  AddImage(disc, UiSprite("ui_button_round.png"), palette::kRound);
  GameObject& number = AddRect(world, "Count", disc, {0.5f, 0.5f}, {0, 8}, {280, 220});
  AddDisplayText(world, number, "", 168, palette::kGold, 2);

  GameObject& driver = world.CreateGameObject("Touch To Play");
  auto& touch = driver.AddComponent<TouchToPlayCtrl>();
  touch.countDownTxt = number;
  touch.countDownPanel = countdown;
  touch.touchToPlayPanel = info;
  Ref<TouchToPlayCtrl> handler(touch);
  GameObject& ok = AddRect(world, "Ok Button", info, {0.5f, 0.28f}, {0, 0}, {288, 108});
  AddButton(ok, UiSprite("ui_button.png"), palette::kGo, [handler] {
    if (TouchToPlayCtrl* t = handler.Get()) t->OnTouchToPlayButtonClick();
  });
  AddText(AddRect(world, "Label", ok, {0.5f, 0.5f}, {0, 6}, {260, 48}), "GOT IT", 40, palette::kInk);
  return info;
}

}  // namespace

void AddGameUiObjects(World& world, const ContentData& content) {
  AddAdsAndFramePacing(world, content);
  AddInGameMenu(world);
  GameOverMenuCtrl& page = AddGameOverCanvas(world);
  page.infoPanelObj = AddInfoAndCountdown(world);
}

}  // namespace updraft
