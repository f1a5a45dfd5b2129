#include "content/game_ui_objects.h"

#include <memory>

#include "content/common_objects.h"
#include "content/daily_objects.h"
#include "content/menu_objects.h"
#include "content/ui_kit.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/constants.h"
#include "content/player_objects.h"
#include "content/sprite_library.h"
#include "engine/anim/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/feel_prefs.h"
#include "game/ui/best_line_ctrl.h"
#include "game/ui/controller_hint_ctrl.h"
#include "game/ui/first_meeting_tips_ctrl.h"
#include "game/ui/game_over_menu_ctrl.h"
#include "game/ui/level_banner_ctrl.h"
#include "game/ui/pause_screen_ctrl.h"
#include "game/ui/safe_area_ctrl.h"
#include "game/ui/score_pop_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"
#include "game/ui/ui_tweener_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using namespace ui_kit;

/// "Hidden": the canvas's "Content" is off. "Shown": it is on and pops in
/// (scaled as `ui`'s gameOverShow keys say). Driven by "ShowGameOver".
std::shared_ptr<const AnimatorController> GameOverController(const UiContentData& ui) {
  // Both clips address the child by its name, "Content", which has to match the object
  // AddGameOverCanvas creates.
  auto hidden = std::make_shared<AnimationClip>();
  hidden->Active("Content", {{0, false}}).LocalScale("Content", {{0, {0, 0, 0}}});
  auto shown = std::make_shared<AnimationClip>();
  std::vector<AnimationClip::Key<Vector3>> pop;
  // Each key is a time and one scale used for both x and y: (0.2, 1.1) becomes a scale of (1.1,
  // 1.1, 1) at time 0.2.
  for (const auto& [t, s] : ui.gameOverShow) pop.push_back({t, {s, s, 1}});
  shown->Active("Content", {{0, true}}).LocalScale("Content", std::move(pop));
  auto c = std::make_shared<AnimatorController>();
  // The bool drives both transitions, so setting it back to false sends the page to "Hidden" again
  // and the pop can play anew at the next show.
  c->AddBool("ShowGameOver", false)
      .AddState("Hidden", 0, /*loop=*/false, hidden)
      .AddState("Shown", 0, /*loop=*/false, shown)
      .AddTransition(AnimatorTransition::Between("Hidden", "Shown").When("ShowGameOver", true))
      .AddTransition(AnimatorTransition::Between("Shown", "Hidden").When("ShowGameOver", false));
  return c;
}

UIMenuCtrl& AddInGameMenu(World& world, const UiContentData& ui) {
  using namespace ui_in_game;
  const UiScreenLook at(ui, kInGameScreen);
  GameObject& canvas = AddCanvas(world, "In-Game Menu", canvas_order::kInGameMenu, ui);
  canvas.AddComponent<UITweenerCtrl>().type = Ease::OutQuad;
  auto& menu = canvas.AddComponent<UIMenuCtrl>();
  Ref<UIMenuCtrl> handler(menu);
  // Everything sits in the part of the screen no notch or bar covers.
  GameObject& safe = AddStretched(world, "Safe Area", canvas);
  safe.AddComponent<SafeAreaCtrl>();

  // The band behind the score and the buttons reaches up over any notch,
  // so the climb never shows through the digits.
  GameObject& band = AddRect(world, "Score Band", safe, at(kScoreBand));
  AddImage(band, nullptr, at(kScoreBand).color);
  AddImage(AddRect(world, "Band Edge", band, at(kBandEdge)), nullptr, at(kBandEdge).color);

  menu.pauseGameBtnObj = AddRoundButton(world, "Pause Button", safe, at(kPauseButton), "icon_pause.png", [handler] {
    if (UIMenuCtrl* m = handler.Get()) m->OnPauseButtonClicked();
  }, ui);
  // With the pause screen, every way back into the run goes through its countdown.
  menu.playGameBtnObj = AddRoundButton(world, "Resume Button", safe, at(kResumeButton), "icon_play.png", [handler] {
    UIMenuCtrl* m = handler.Get();
    if (!m) return;
    if (auto* screen = m->GetComponent<PauseScreenCtrl>())
      screen->OnResumeClicked();
    else
      m->OnPlayButtonClicked();
  }, ui);
  // On a keyboard, Escape or P pauses a run and resumes it again; so does a
  // controller's Start while no menu shows.
  for (const Ref<GameObject>& pauseOrResume : {menu.pauseGameBtnObj, menu.playGameBtnObj})
    if (GameObject* b = pauseOrResume.Get())
      b->GetComponent<Button>()->shortcutKeys = {Key::Escape, Key::P, Key::GamepadStart};
  menu.enableAudioGameObj =
      AddRoundButton(world, "Sound On Button", safe, at(kSoundOnButton), "icon_sound_on.png", [handler] {
        if (UIMenuCtrl* m = handler.Get()) m->OnAudioOnButtonClicked();
      }, ui);
  menu.muteAudioGameObj =
      AddRoundButton(world, "Sound Off Button", safe, at(kSoundOffButton), "icon_sound_off.png", [handler] {
        if (UIMenuCtrl* m = handler.Get()) m->OnMuteButtonClicked();
      }, ui);

  const UiElementData& scoreLook = at(kCurrentScore);
  GameObject& score = AddRect(world, Constants::UI_CURRENT_SCORE, safe, scoreLook);
  AddDisplayText(world, score, "0", scoreLook.fontSize, scoreLook.color, 7);
  score.AddComponent<ScorePopCtrl>();
  menu.scoreCalGameObj = score;
  return menu;
}

/// A Text label on a child `name` of `parent` with the rect, size and colour of `look`.
Text& AddLabel(World& world, const std::string& name, GameObject& parent, const UiElementData& look,
               const std::string& text, TextAnchor alignment = TextAnchor::MiddleCenter) {
  return AddText(AddRect(world, name, parent, look), text, look.fontSize, look.color, alignment);
}

GameOverMenuCtrl& AddGameOverCanvas(World& world, const UiContentData& ui) {
  using namespace ui_game_over;
  const UiScreenLook at(ui, kGameOverScreen);
  GameObject& canvas = AddCanvas(world, Constants::UI_CANVAS_GAME_OVER, canvas_order::kGameOver, ui);
  canvas.AddComponent<Animator>().controller = GameOverController(ui);
  canvas.AddComponent<UITweenerCtrl>().type = Ease::InOutSine;
  auto& page = canvas.AddComponent<GameOverMenuCtrl>();
  Ref<GameOverMenuCtrl> handler(page);

  GameObject& content = AddStretched(world, "Content", canvas);
  // The dim catches presses, so a tap on the page does not reach the game behind it.
  AddImage(AddStretched(world, "Dim", content), nullptr, ui.colour(ui_palette::kDim), true);

  GameObject& panel = AddRect(world, "Panel", content, at(kPanel));
  AddImage(panel, UiSprite("ui_panel.png"), Color::White());
  AddLabel(world, "Title", panel, at(kTitle), "GAME OVER");
  AddLabel(world, "Score Caption", panel, at(kScoreCaption), "SCORE");
  const UiElementData& scoreLook = at(kRunScore);
  GameObject& score = AddRect(world, "Run Score", panel, scoreLook);
  AddDisplayText(world, score, "0", scoreLook.fontSize, scoreLook.color, 7);
  // The caption ends and the value starts either side of the centre.
  AddLabel(world, "Best Caption", panel, at(kBestCaption), "BEST", TextAnchor::MiddleRight);
  const UiElementData& bestLook = at(kHighScore);
  GameObject& best = AddRect(world, Constants::UI_HIGH_SCORE, panel, bestLook);
  AddDisplayText(world, best, "0", bestLook.fontSize, bestLook.color, 7, TextAnchor::MiddleLeft);
  page.currentScoreTxtObj = score;
  page.highScoreTxtObj = best;

  // Over the panel's top edge, in the face of the big numbers.
  GameObject& newBest = AddRect(world, "New Best", panel, at(kNewBest));
  AddImage(newBest, UiSprite("ui_button.png"), at(kNewBest).color);
  const UiElementData& newBestLabel = at(kNewBestLabel);
  AddDisplayText(world, AddRect(world, "Label", newBest, newBestLabel), "NEW BEST!", newBestLabel.fontSize,
                 newBestLabel.color, 9);
  page.newBestObj = newBest;

  // What ended the run, under the scores: the hazard's own sprite and its name, or "fell".
  GameObject& causeIcon = AddRect(world, "Cause Icon", panel, at(kCauseIcon));
  AddImage(causeIcon, nullptr, Color::White());
  page.causeIconObj = causeIcon;
  page.causeTxtObj = AddLabel(world, "Cause Label", panel, at(kCauseLabel), "", TextAnchor::MiddleLeft).gameObject();
  page.fallIcon = UiSprite("player_fall.png");
  page.causeTexts = ui.causes;

  GameObject& resume = AddRect(world, "Continue Button", content, at(kContinueButton));
  // A controller's A or Start takes the continue while it is offered, else plays again.
  AddButton(resume, UiSprite("ui_button.png"), at(kContinueButton).color, [handler] {
    if (GameOverMenuCtrl* p = handler.Get()) p->ShowRewardAdd();
  }, ui).defaultRank = 2;
  AddImage(AddRect(world, "Icon", resume, at(kContinueIcon)), UiSprite("icon_video.png"), at(kContinueIcon).color);
  AddLabel(world, "Label", resume, at(kContinueLabel), "CONTINUE");
  page.rewardAdsObj = resume;

  AddRoundButton(world, "Home Button", content, at(kHomeButton), "icon_home.png", [handler] {
    if (GameOverMenuCtrl* p = handler.Get()) p->onHomeClickBtn();
  }, ui);
  AddRoundButton(world, "Play Again Button", content, at(kPlayAgainButton), "icon_replay.png", [handler] {
    if (GameOverMenuCtrl* p = handler.Get()) p->onClickPlayAgainBtn();
  }, ui).GetComponent<Button>()->defaultRank = 1;
  AddDailyShareButton(world, canvas, content, ui);
  return page;
}

/// Returns the info panel. `resumeScreenY` is the character's screen height
/// outside a flight (0 top edge, 1 bottom edge), where a continue resumes it.
GameObject& AddInfoAndCountdown(World& world, const UiContentData& ui, float resumeScreenY) {
  const UiScreenLook info_at(ui, kInfoScreen);
  // The countdown hangs from the character's height, so that its badge and
  // banner sit above the character, clear of it, on a screen of any height:
  // the player sees where the run resumes.
  auto count_at = [&ui, resumeScreenY](const UiElement& element) -> UiElementData {
    UiElementData look = ui.at(kCountdownScreen, element);
    if (&element == &ui_countdown::kBanner || &element == &ui_countdown::kBacking) {
      look.anchor.y = 1 - resumeScreenY;
      if (look.anchorMax) look.anchorMax->y = 1 - resumeScreenY;
    }
    return look;
  };
  GameObject& info = AddCanvas(world, "Info Panel", canvas_order::kInfoPanel, ui);
  // The game runs behind the panel, so its dim lets presses through to the
  // pause and sound buttons.
  AddImage(AddStretched(world, "Dim", info), nullptr, ui.colour(ui_palette::kInfoDim));
  GameObject& panel = AddRect(world, "Panel", info, info_at(ui_info::kPanel));
  AddImage(panel, UiSprite("ui_panel.png"), Color::White());
  AddLabel(world, "Title", panel, info_at(ui_info::kTitle), "HOW TO PLAY");
  // One label per line: the pixel font packs lines tight, these get air
  // between them (`step` down after a line, `gap` for an empty one).
  // With a game controller connected the card names it and its controls.
  const char* lines[] = {"HOLD THE LEFT OR", "RIGHT SIDE TO STEER.", "", "BOUNCE AS HIGH", "AS YOU CAN!"};
  const char* controllerLines[] = {"{controller}:", "STICK OR D-PAD STEERS.", "", "BOUNCE AS HIGH", "AS YOU CAN!"};
  auto& hint = panel.AddComponent<ControllerHintCtrl>();
  UiElementData line = info_at(ui_info::kLines);
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    if (*lines[i]) {
      hint.lines.emplace_back(AddLabel(world, "Line", panel, line, lines[i]));
      hint.touchLines.emplace_back(lines[i]);
      hint.controllerLines.emplace_back(controllerLines[i]);
    }
    line.position.y -= *lines[i] ? line.step : line.gap;
  }

  GameObject& countdown = AddCanvas(world, "Count Down", canvas_order::kCountdown, ui);
  AddImage(AddStretched(world, "Dim", countdown), nullptr, ui.colour(ui_palette::kCountdownDim), true);
  GameObject& banner = AddRect(world, "Banner", countdown, count_at(ui_countdown::kBanner));
  AddImage(banner, nullptr, count_at(ui_countdown::kBanner).color);
  const UiElementData caption = count_at(ui_countdown::kCaption);
  AddDisplayText(world, AddRect(world, "Caption", banner, caption), "GET READY", caption.fontSize, caption.color, 9);
  GameObject& disc = AddRect(world, "Backing", countdown, count_at(ui_countdown::kBacking));
  AddImage(disc, UiSprite("ui_button_round.png"), count_at(ui_countdown::kBacking).color);
  const UiElementData countLook = count_at(ui_countdown::kCount);
  GameObject& number = AddRect(world, "Count", disc, countLook);
  AddDisplayText(world, number, "", countLook.fontSize, countLook.color, 2);

  GameObject& driver = world.CreateGameObject("Touch To Play");
  auto& touch = driver.AddComponent<TouchToPlayCtrl>();
  touch.countDownTxt = number;
  touch.countDownPanel = countdown;
  touch.touchToPlayPanel = info;
  Ref<TouchToPlayCtrl> handler(touch);
  GameObject& ok = AddRect(world, "Ok Button", info, info_at(ui_info::kOkButton));
  // Over the run, so it comes before the pause.
  AddButton(ok, UiSprite("ui_button.png"), info_at(ui_info::kOkButton).color, [handler] {
    if (TouchToPlayCtrl* t = handler.Get()) t->OnTouchToPlayButtonClick();
  }, ui).defaultRank = 3;
  AddLabel(world, "Label", ok, info_at(ui_info::kOkLabel), "GOT IT");
  return info;
}

/// The screen over a paused run, on a canvas just under the in-game menu's,
/// so the score, the resume button and the sound pair stay above its dim.
void AddPauseScreen(World& world, const UiContentData& ui, UIMenuCtrl& menu, TouchToPlayCtrl& countdown) {
  using namespace ui_pause;
  const UiScreenLook at(ui, kPauseScreen);
  GameObject& canvas = AddCanvas(world, "Pause Screen", canvas_order::kPauseScreen, ui);
  auto& screen = menu.gameObject().AddComponent<PauseScreenCtrl>();
  screen.menu = menu;
  screen.countdown = countdown;
  Ref<PauseScreenCtrl> handler(screen);
  GameObject& content = AddStretched(world, "Content", canvas);
  screen.screenObj = content;
  // The dim catches presses: a paused game takes no steering.
  AddImage(AddStretched(world, "Dim", content), nullptr, ui.colour(ui_palette::kDim), true);
  AddLabel(world, "Title", content, at(kTitle), "PAUSED");
  GameObject& resume = AddRect(world, "Resume Button", content, at(kResumeButton));
  // A controller's A or Start resumes.
  AddButton(resume, UiSprite("ui_button.png"), at(kResumeButton).color, [handler] {
    if (PauseScreenCtrl* p = handler.Get()) p->OnResumeClicked();
  }, ui).defaultRank = 1;
  AddImage(AddRect(world, "Icon", resume, at(kResumeIcon)), UiSprite("icon_play.png"), at(kResumeIcon).color);
  AddLabel(world, "Label", resume, at(kResumeLabel), "RESUME");
  AddRoundButton(world, "Home Button", content, at(kHomeButton), "icon_home.png", [handler] {
    if (PauseScreenCtrl* p = handler.Get()) p->OnHomeClicked();
  }, ui);
  AddRoundButton(world, "Restart Button", content, at(kRestartButton), "icon_replay.png", [handler] {
    if (PauseScreenCtrl* p = handler.Get()) p->OnRestartClicked();
  }, ui);
  AddFeelToggles(world, content, ui, kPauseSettingsScreen);
}

/// The banner that names a new level kind, on its own canvas over the game.
void AddLevelBanner(World& world, const UiContentData& ui) {
  using namespace ui_banner;
  const UiScreenLook at(ui, kBannerScreen);
  GameObject& canvas = AddCanvas(world, "Level Banner", canvas_order::kLevelBanner, ui);
  auto& banner = canvas.AddComponent<LevelBannerCtrl>();
  GameObject& band = AddRect(world, "Band", canvas, at(kBand));
  AddImage(band, nullptr, at(kBand).color);
  banner.bannerObj = band;
  banner.labelObj = AddLabel(world, "Label", band, at(kLabel), "").gameObject();
  banner.kindNames = ui.levelKinds;
  banner.showSeconds = ui.bannerSeconds;
  banner.slideSeconds = ui.bannerSlideSeconds;
  banner.slideDistance = ui.referenceResolution.x;
}

/// The first-meeting tip: a band under the level banner with the kind's
/// sprite and one line. Its canvas sits under the pause screen's, so a pause dims it.
void AddFirstMeetingTips(World& world, const UiContentData& ui) {
  using namespace ui_tip;
  const UiScreenLook at(ui, kTipScreen);
  GameObject& canvas = AddCanvas(world, "First Meeting Tips", canvas_order::kFirstMeetingTips, ui);
  auto& tips = canvas.AddComponent<FirstMeetingTipsCtrl>();
  GameObject& band = AddRect(world, "Band", canvas, at(kBand));
  AddImage(band, nullptr, at(kBand).color);
  tips.bandObj = band;
  GameObject& icon = AddRect(world, "Icon", band, at(kIcon));
  AddImage(icon, nullptr, Color::White());
  tips.iconObj = icon;
  tips.labelObj = AddLabel(world, "Label", band, at(kLabel), "").gameObject();
  tips.tips = ui.tips;
  tips.showSeconds = ui.tipSeconds;
}

/// The line in the world at the height where the run beats the best score.
void AddBestLine(World& world, const UiContentData& ui) {
  GameObject& object = world.CreateGameObject("Best Line");
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = LoadWorldSprite(ui.bestLineSprite);
  renderer.SetSize(ui.bestLineSize);
  renderer.sortingOrder = ui.bestLineOrder;
  auto& best = object.AddComponent<BestLineCtrl>();
  best.line = renderer;
  best.color = ui.bestLineColour;
  best.passedColor = ui.bestLinePassedColour;
  // Sparkles all along the line when the record falls.
  ParticleSystem& ps = AddParticleLook(world, object, "Sparkles", "star.png", ui.bestLineSparkles);
  ps.main.startColor = ui.bestLinePassedColour;
  best.burst = ps;
}

}  // namespace FILE_LOCAL
}  // namespace

void AddGameUiObjects(World& world, const ContentData& content) {
  AddAdsAndFramePacing(world, content);
  // Made with the scene, so play never makes it; the vibrations' lengths are content's.
  FeelPrefs& feel = FeelPrefs::Of(world);
  feel.deathBuzzMilliseconds = content.effects.deathBuzzMilliseconds;
  feel.pickUpBuzzMilliseconds = content.effects.pickUpBuzzMilliseconds;
  UIMenuCtrl& menu = FILE_LOCAL::AddInGameMenu(world, content.ui);
  GameOverMenuCtrl& page = FILE_LOCAL::AddGameOverCanvas(world, content.ui);
  page.infoPanelObj = FILE_LOCAL::AddInfoAndCountdown(world, content.ui, content.camera.screenY.defaultPos);
  if (GameObject* driver = world.Find("Touch To Play"))
    if (auto* countdown = driver->GetComponent<TouchToPlayCtrl>()) FILE_LOCAL::AddPauseScreen(world, content.ui, menu, *countdown);
  FILE_LOCAL::AddLevelBanner(world, content.ui);
  FILE_LOCAL::AddFirstMeetingTips(world, content.ui);
  FILE_LOCAL::AddBestLine(world, content.ui);
}

}  // namespace updraft
