// The shipped game scene: the moments around play. A hit is seen (a flash,
// a hold, the character knocked out of the view) inside the second before
// the game-over page, which comes when it always did.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/player/death_tumble_ctrl.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/ripple_effect.h"
#include "game/flow/feel_prefs.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/ui/feel_toggle_ctrl.h"
#include "game/ui/best_line_ctrl.h"
#include "game/ui/level_banner_ctrl.h"
#include "game/ui/pause_screen_ctrl.h"
#include "game/ui/touch_to_play_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::SeededSettings;
using test_support::ShippedScene;
using test_support::TempDir;

float ViewBottom(ShippedScene& s) {
  Camera* camera = Camera::main(s.world());
  return camera->transform().position().y - camera->orthographicSize;
}

TEST(DeathMoment, FlashesHoldsThenTumblesOutOfTheViewBeforeThePageComesOneSecondAfterTheHit) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  auto* tumble = s.player()->GetComponent<DeathTumbleCtrl>();
  auto* renderer = s.player()->GetComponent<SpriteRenderer>();
  ASSERT_NE(tumble, nullptr);
  const auto ownSprite = renderer->sprite;
  // A spike to the character's left: the knock goes right.
  const Vector3 at = s.playerPosition();
  ASSERT_NE(s.Spawn("Spike", {at.x - 0.4f, at.y, 0}), nullptr);
  ASSERT_GT(s.StepUntil([&] { return s.character()->isDying(); }, 5), 0);
  const float hit = s.time();
  const Vector3 hitAt = s.playerPosition();

  // The flash: white, still seen, and still in place while it holds.
  EXPECT_TRUE(tumble->flashing());
  EXPECT_NE(renderer->sprite, ownSprite);
  EXPECT_TRUE(renderer->enabled());
  s.Step(2);
  EXPECT_NEAR(s.playerPosition().x, hitAt.x, 1e-4f) << "it holds still first";
  ASSERT_GT(s.StepUntil([&] { return !tumble->flashing(); }, 30), 0);
  EXPECT_EQ(renderer->sprite, ownSprite);

  // Then knocked away from the spike, turning, and out below the view.
  bool leftTheView = false;
  float turned = 0;
  const int frames = s.StepUntil(
      [&] {
        turned = std::max(turned, std::fabs(s.player()->transform().eulerZ()));
        if (s.player()->activeSelf() && s.playerPosition().y + 0.75f < ViewBottom(s)) leftTheView = true;
        return s.gameOverShown();
      },
      120);
  ASSERT_GT(frames, 0);
  EXPECT_TRUE(leftTheView) << "the character must be seen leaving the view before the page";
  EXPECT_GT(turned, 30.0f) << "it tumbles";
  // The death routine's second of game time is kept: the page comes one second after the hit.
  EXPECT_NEAR(s.time() - hit, 1.0f, 2.5f / 60);
  EXPECT_FALSE(s.player()->activeSelf());
}

// ---- The pause screen ---------------------------------------------------------------------

struct PauseParts {
  UIMenuCtrl* menu = nullptr;
  PauseScreenCtrl* screen = nullptr;
  TouchToPlayCtrl* countdown = nullptr;
};

PauseParts FindPauseParts(ShippedScene& s) {
  PauseParts p;
  p.menu = s.world().FindObjectOfType<UIMenuCtrl>();
  p.screen = p.menu ? p.menu->GetComponent<PauseScreenCtrl>() : nullptr;
  p.countdown = s.world().FindObjectOfType<TouchToPlayCtrl>();
  return p;
}

GameObject& OnScreen(PauseScreenCtrl& screen, const std::string& name) {
  Transform* found = screen.screenObj->transform().Find(name);
  if (!found) throw std::runtime_error("no " + name + " on the pause screen");
  return found->gameObject();
}

TEST(PauseScreen, PauseDimsAndOffersResumeWhichCountsDownBeforeTheRunMovesAgain) {
  ShippedScene s;
  s.Step(30);
  PauseParts p = FindPauseParts(s);
  ASSERT_NE(p.screen, nullptr);
  ASSERT_NE(p.countdown, nullptr);
  EXPECT_FALSE(p.screen->shown());

  s.Tap(*p.menu->pauseGameBtnObj);
  ASSERT_GT(s.StepUntil([&] { return p.screen->shown(); }, 60), 0);
  EXPECT_EQ(s.world().time().timeScale(), 0.0f);
  const float pausedAt = s.time();
  const Vector3 heldAt = s.playerPosition();
  s.Step(120);
  EXPECT_EQ(s.time(), pausedAt) << "the game stands still behind the screen";
  EXPECT_EQ(s.playerPosition().y, heldAt.y);
  // The in-game menu's own controls stay: its resume and the sound pair.
  EXPECT_TRUE(p.menu->playGameBtnObj->activeInHierarchy());
  EXPECT_TRUE(p.menu->enableAudioGameObj->activeInHierarchy() || p.menu->muteAudioGameObj->activeInHierarchy());

  s.Tap(OnScreen(*p.screen, "Resume Button"));
  EXPECT_FALSE(p.screen->shown());
  EXPECT_FALSE(p.menu->isPaused());
  EXPECT_TRUE(p.countdown->showCountDown());
  EXPECT_EQ(s.world().time().timeScale(), 0.0f) << "still frozen while it counts";
  std::string seen;
  const float countStart = s.world().time().unscaledTime();
  ASSERT_GT(s.StepUntil(
                [&] {
                  const std::string& now = p.countdown->countDownTxt->GetComponent<Text>()->text;
                  if (!now.empty() && (seen.empty() || seen.back() != now.back())) seen += now;
                  return s.world().time().timeScale() == 1.0f;
                },
                60 * 6),
            0);
  EXPECT_EQ(seen, "3210");
  EXPECT_NEAR(s.world().time().unscaledTime() - countStart, 4.0f, 0.1f);
  s.Step();
  EXPECT_GT(s.time(), pausedAt) << "the run moves again";
}

TEST(PauseScreen, TheInGameResumeButtonAndLostFocusGoTheSameWay) {
  ShippedScene s;
  s.Step(30);
  PauseParts p = FindPauseParts(s);
  ASSERT_NE(p.screen, nullptr);
  // Lost focus or a hidden page: paused at once, with the screen.
  p.menu->PauseNow();
  s.Step();
  EXPECT_TRUE(p.screen->shown());
  s.Tap(*p.menu->playGameBtnObj);
  EXPECT_FALSE(p.screen->shown());
  EXPECT_TRUE(p.countdown->showCountDown());
  // During the countdown the game already stands still: no pause, so nothing is stuck at 0.
  p.menu->PauseNow();
  EXPECT_FALSE(p.menu->isPaused());
  ASSERT_GT(s.StepUntil([&] { return s.world().time().timeScale() == 1.0f; }, 60 * 6), 0);
}

TEST(PauseScreen, RestartKeepsANewBestAndStartsAFreshRunAtFullTime) {
  ShippedScene s;
  s.Step(30);
  PauseParts p = FindPauseParts(s);
  ASSERT_NE(p.screen, nullptr);
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  manager->highScore = 5;
  manager->currentScore = 9;
  p.menu->PauseNow();
  s.Step();
  const std::size_t loads = manager->loadsStarted().size();
  s.Tap(OnScreen(*p.screen, "Restart Button"));
  EXPECT_EQ(manager->highScore, 9);
  EXPECT_EQ(manager->currentScore, 0);
  EXPECT_EQ(manager->loadsStarted().size(), loads + 1);
  EXPECT_EQ(s.world().time().timeScale(), 1.0f);
  ASSERT_GT(s.StepUntil([&] { return s.FindPlayerAgain() && FindPauseParts(s).screen != p.screen; }, 600), 0);
}

TEST(PauseScreen, HomeGoesToTheMenuWithTheTimeGivenBack) {
  ShippedScene s;
  s.Step(30);
  PauseParts p = FindPauseParts(s);
  ASSERT_NE(p.screen, nullptr);
  p.menu->PauseNow();
  s.Step();
  s.Tap(OnScreen(*p.screen, "Home Button"));
  ASSERT_GT(s.StepUntil([&] { return s.world().FindWithTag("MainMenu") != nullptr; }, 30), 0);
  EXPECT_EQ(s.world().time().timeScale(), 1.0f);
}

// ---- Progress you can see ----------------------------------------------------------------

TEST(LevelBanner, NamesTheNewKindWhenTheProgressionMovesOnAndGoesAgain) {
  ShippedScene s;
  s.Step(10);
  auto* banner = s.world().FindObjectOfType<LevelBannerCtrl>();
  EnvSpwanerCtrl* levels = EnvSpwanerCtrl::instance;
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(levels, nullptr);
  EXPECT_FALSE(banner->shown()) << "the kind a run starts with is no change";
  // The first kind's time is up and its points are in: the next tile stacked
  // starts the next kind. A flight takes the character up to it.
  const std::int32_t first = levels->currentLevelIndex;
  levels->currentLevelTime = 0;
  levels->minScorePointsCollected = 0;
  s.character()->SetPlayerFlyVariables(20, 10, true);
  ASSERT_GT(s.StepUntil([&] { return levels->currentLevelIndex != first; }, 60 * 20), 0);
  s.Step();
  const std::string kind = levels->Levels[static_cast<std::size_t>(levels->currentLevelIndex)].name;
  EXPECT_TRUE(banner->shown());
  EXPECT_EQ(banner->text(), banner->NameOf(kind));
  EXPECT_FALSE(banner->NameOf(kind).empty()) << kind << " has no name of its own";
  ASSERT_GT(s.StepUntil([&] { return !banner->shown(); }, static_cast<int>(60 * (banner->showSeconds + 0.5f))), 0);
}

TEST(LevelBanner, EveryShippedKindHasAName) {
  ShippedScene s;
  auto* banner = s.world().FindObjectOfType<LevelBannerCtrl>();
  ASSERT_NE(banner, nullptr);
  for (const auto& kind : EnvSpwanerCtrl::instance->Levels) EXPECT_FALSE(banner->NameOf(kind.name).empty()) << kind.name;
}

TEST(BestLine, StandsWhereTheRunBeatsTheBestAndMarksThePassing) {
  ShippedScene s;
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  // A first run has no best: no line.
  EXPECT_EQ(s.world().FindObjectOfType<BestLineCtrl>(), nullptr);
  EXPECT_EQ(s.world().Find("Best Line"), nullptr);

  // A best of 4 kept in the save, as an earlier run would leave it.
  manager->highScore = 4;
  manager->setNewHighScore(4);
  manager->ResetVariables();
  s.world().LoadSceneNow("LevelVertical");
  s.Step();
  ASSERT_NE(s.FindPlayerAgain(), nullptr);
  auto* line = s.world().FindObjectOfType<BestLineCtrl>();
  ASSERT_NE(line, nullptr);
  const float lineY = line->transform().position().y;
  EXPECT_GT(lineY, s.playerPosition().y);
  // Flown straight up: the score goes above the best in the frame the character reaches the line.
  s.character()->SetPlayerFlyVariables(20, 10, true);
  float yWhenBeaten = 0;
  ASSERT_GT(s.StepUntil(
                [&] {
                  EXPECT_EQ(line->passed(), manager->currentScore > 4);
                  if (manager->currentScore > 4) yWhenBeaten = s.playerPosition().y;
                  return manager->currentScore > 4;
                },
                60 * 10),
            0);
  EXPECT_TRUE(line->passed());
  EXPECT_GE(yWhenBeaten, lineY);
  EXPECT_LT(yWhenBeaten - lineY, 0.5f) << "the line stands where the record falls";
}

// ---- Reduced motion and haptics -----------------------------------------------------------

// A touch of the character with a spike, after `prepare`; the peak view
// offset over the next frames, whether the flash showed, and the seconds to the page.
struct HitSeen {
  float shake = 0;
  bool flashed = false;
  float toPage = 0;
};

HitSeen HitASpike(ShippedScene& s) {
  HitSeen seen;
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  const Vector3 at = s.playerPosition();
  s.Spawn("Spike", {at.x - 0.4f, at.y, 0});
  if (s.StepUntil([&] { return s.character()->isDying(); }, 5) < 0) return seen;
  const float hit = s.time();
  seen.flashed = s.player()->GetComponent<DeathTumbleCtrl>()->flashing();
  seen.shake = s.PeakViewOffset(20);
  s.StepUntil([&] { return s.gameOverShown(); }, 120);
  seen.toPage = s.time() - hit;
  return seen;
}

TEST(ReducedMotion, TurnsOffTheShakeTheFlashTheRippleAndTheSlideAndKeepsTheTiming) {
  ShippedScene full;
  const HitSeen moving = HitASpike(full);
  ASSERT_TRUE(moving.flashed);
  ASSERT_GE(moving.shake, 1.0f / 32);

  ShippedScene s;
  FeelPrefs::Of(s.world()).SetReduceMotion(true);
  const HitSeen still = HitASpike(s);
  EXPECT_FALSE(still.flashed);
  EXPECT_LT(still.shake, 1.0f / 32) << "no more than the pixel snap's part of a texel";
  EXPECT_NEAR(still.toPage, moving.toPage, 1e-4f) << "the run ends when it did";

  // The wings' screen ripple starts no droplet.
  ShippedScene w;
  FeelPrefs::Of(w.world()).SetReduceMotion(true);
  auto* ripple = w.world().FindObjectOfType<RippleEffect>();
  ASSERT_NE(ripple, nullptr);
  w.ClearLevel();
  w.PlacePlayer({0, 2, 0});
  w.Step(2);
  w.Spawn("Wings", w.playerPosition());
  ASSERT_GT(w.StepUntil([&] { return w.character()->playerFlyObject.isFlyActivated; }, 10), 0);
  EXPECT_EQ(ripple->dropCount, 0);

  // The banner shows in place, without its slide.
  auto* banner = w.world().FindObjectOfType<LevelBannerCtrl>();
  ASSERT_NE(banner, nullptr);
  EnvSpwanerCtrl::instance->currentLevelIndex = (EnvSpwanerCtrl::instance->currentLevelIndex + 1) %
                                                static_cast<std::int32_t>(EnvSpwanerCtrl::instance->Levels.size());
  w.Step(2);
  ASSERT_TRUE(banner->shown());
  auto* rect = banner->bannerObj->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchoredPosition.x, 0.0f);
}

TEST(ReducedMotion, TheToggleKeepsItInThePreferencesAndAPageThatAsksStartsWithIt) {
  TempDir dir;
  {
    World world(SeededSettings(7, dir.path()));
    world.device().prefersReducedMotion = true;
    EXPECT_TRUE(FeelPrefs::Of(world).reduceMotion()) << "a device that asks starts with it";
  }
  {
    World world(SeededSettings(7, dir.path()));
    EXPECT_FALSE(FeelPrefs::Of(world).reduceMotion()) << "nothing was stored by asking";
  }
  ShippedScene s;
  s.Step(30);
  PauseParts p = FindPauseParts(s);
  ASSERT_NE(p.screen, nullptr);
  p.menu->PauseNow();
  s.Step();
  GameObject& toggle = OnScreen(*p.screen, "Motion Button");
  auto* ctrl = toggle.GetComponent<FeelToggleCtrl>();
  ASSERT_NE(ctrl, nullptr);
  const std::string before = ctrl->labelObj->GetComponent<Text>()->text;
  s.Tap(toggle);
  EXPECT_TRUE(FeelPrefs::Of(s.world()).reduceMotion());
  EXPECT_NE(ctrl->labelObj->GetComponent<Text>()->text, before);
  EXPECT_EQ(s.world().prefs().GetInt(FeelPrefs::kReduceMotionKey), 1);
  // Stored: it wins over what a device asks.
  s.world().device().prefersReducedMotion = false;
  FeelPrefs again(s.world());
  EXPECT_TRUE(again.reduceMotion());
}

TEST(Haptics, ADeathAndAPickUpVibrateUnlessSwitchedOff) {
  ShippedScene s;
  const int before = s.world().device().vibrations();
  s.ClearLevel();
  s.PlacePlayer({0, 2, 0});
  s.Step(2);
  s.Spawn("Boost", s.playerPosition());
  s.Step(3);
  EXPECT_EQ(s.world().device().vibrations(), before + 1) << "a pick-up";
  HitASpike(s);
  EXPECT_EQ(s.world().device().vibrations(), before + 2) << "the run's end";

  ShippedScene off;
  FeelPrefs::Of(off.world()).SetHaptics(false);
  const int none = off.world().device().vibrations();
  HitASpike(off);
  EXPECT_EQ(off.world().device().vibrations(), none);
}

// ---- A first screen without hazards -------------------------------------------------------

// Every active hazard of the scene (spawned or hand-placed) whose lowest
// point is below `top`.
int HazardsBelow(ShippedScene& s, float top) {
  int found = 0;
  for (const auto& o : s.world().objects())
    if (!o->isDestroyed() && o->activeInHierarchy() && o->CompareTag("Enemy"))
      if (auto* c = o->GetComponent<Collider2D>(); c && c->bounds().min().y < top) ++found;
  return found;
}

TEST(FirstScreen, HoldsNoHazardInAnyLayoutOnTheTallestPhone) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    ShippedScene s(seed);
    // A 9:21 phone sees the most of the climb at the start.
    s.world().screen() = {1080, 2520};
    s.world().LoadSceneNow("LevelVertical");
    s.Step(2);
    ASSERT_NE(s.FindPlayerAgain(), nullptr);
    Camera* camera = Camera::main(s.world());
    const float top = camera->transform().position().y + camera->orthographicSize;
    EXPECT_GT(2 * camera->orthographicSize, 20.0f) << "the tall view";
    EXPECT_EQ(HazardsBelow(s, top), 0) << "seed " << seed;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
