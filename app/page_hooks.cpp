#include "app/page_hooks.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/replay.h"
#include "content/asset_root.h"
#include "content/camera_content.h"
#include "content/content_error.h"
#include "content/game_tuning.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/flow/daily_date.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/feel_prefs.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/player/jump_platform_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The in-game menu starts with its scene; a scene without one (the main
// menu) is not searched again after this many frames.
constexpr int kMenuLookupFrames = 60;

#ifdef __EMSCRIPTEN__
// The hooks the page's tests ask (there is one game on a page).
const PageHooks* published = nullptr;
// The recording's bytes stay until the next call: the page copies them out at once.
std::string pageRecording;
#endif

}  // namespace FILE_LOCAL
}  // namespace

#ifdef __EMSCRIPTEN__
// The feel settings the game runs with (the page's tests check that a page
// asking for reduced motion starts with it): bit 0 reduced motion, bit 1 haptics; -1 before any scene made them.
extern "C" EMSCRIPTEN_KEEPALIVE int updraft_page_feel() {
  const World* world = FILE_LOCAL::published ? &FILE_LOCAL::published->world() : nullptr;
  const FeelPrefs* feel = world ? FeelPrefs::Find(*world) : nullptr;
  return feel ? (feel->reduceMotion() ? 1 : 0) | (feel->haptics() ? 2 : 0) : -1;
}

EM_JS(int, updraft_page_prefers_reduced_motion, (), {
  return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});

extern "C" EMSCRIPTEN_KEEPALIVE double updraft_page_steer_target() {
  return FILE_LOCAL::published ? FILE_LOCAL::published->SteerTarget() : std::nan("");
}
// The best score another tab stored, which the page's write-back copied to
// /updraft-their-best: kept when larger, as this tab's own save would keep
// it, so a stale tab never lowers the best (web/pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE void updraft_page_merge_best() {
  DataEncryptCtrl* store = DataEncryptCtrl::instance;
  if (!store) return;
  const StoredNumber theirs = store->ReadBestScoreFrom("/updraft-their-best");
  if (theirs.state != StoredNumber::State::Valid) return;
  try {
    const std::int64_t stored = store->StoreBestScore(theirs.value);
    if (ScoreManagerCtrl* manager = ScoreManagerCtrl::instance)
      manager->highScore = static_cast<std::int32_t>(std::max<std::int64_t>(manager->highScore, stored));
  } catch (const std::exception& e) {
    Log::Warning(std::string("another tab's best score not merged: ") + e.what());
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* updraft_page_recording() {
  FILE_LOCAL::pageRecording = FILE_LOCAL::published ? FILE_LOCAL::published->RecordingBytes() : std::string();
  return FILE_LOCAL::pageRecording.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int updraft_page_recording_size() { return static_cast<int>(FILE_LOCAL::pageRecording.size()); }

// The daily climb's seed of a date, as the game computes it (the page's
// tests check it against the desktop's table).
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t updraft_page_daily_seed(int year, int month, int day) {
  return DailySeed(DayFromCivil(year, month, day));
}
#endif

bool PagePrefersReducedMotion() {
#ifdef __EMSCRIPTEN__
  return updraft_page_prefers_reduced_motion() != 0;
#else
  return false;
#endif
}

PageState PageHooks::Read() {
  PageState s;
  if (world_.activeSceneId() != sceneId_) {
    sceneId_ = world_.activeSceneId();
    lookups_ = 0;
    menu_ = Ref<UIMenuCtrl>();
  }
  if (!menu_.Get() && lookups_ < FILE_LOCAL::kMenuLookupFrames) {
    ++lookups_;
    if (UIMenuCtrl* menu = world_.FindObjectOfType<UIMenuCtrl>()) menu_ = Ref<UIMenuCtrl>(menu);
  }
  if (const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
    s.score = manager->currentScore;
    s.highScore = manager->highScore;
    if (const GameObject* canvas = manager->CanvasGameOverObj.Get(); canvas && canvas->activeInHierarchy())
      if (const auto* animator = canvas->GetComponent<Animator>()) s.gameOver = animator->GetBool("ShowGameOver");
    if (const GameObject* player = manager->playerObj.Get(); player && player->activeInHierarchy()) {
      s.hasPlayer = true;
      s.playerX = player->transform().position().x;
      s.playerY = player->transform().position().y;
    }
  }
  const UIMenuCtrl* menu = menu_.Get();
  s.paused = menu && menu->isPaused();
  s.running = s.hasPlayer && !s.paused;
  return s;
}

float PageHooks::SteerTarget() const {
  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  const GameObject* player = manager ? manager->playerObj.Get() : nullptr;
  if (!player || !player->activeInHierarchy()) return std::nanf("");
  const auto* body = player->GetComponent<Rigidbody2D>();
  const auto* shape = player->GetComponentInChildren<Collider2D>();
  const float feet = shape ? shape->bounds().min().y : player->transform().position().y;
  const float rise = body ? body->velocity().y : 0;
  // Where the feet get to before it falls again (rising under the controller's gravity).
  const GameTuning* tuning = GameTuning::Of(world_);
  const float apex = rise > 0 && tuning ? feet + tuning->jump.Rise(rise) : feet;
  constexpr float kClearance = 0.25f;
  float above = INFINITY, aboveX = std::nanf("");  // the lowest one still within reach
  float below = -INFINITY, belowX = std::nanf("");  // the highest one under the feet
  for (const auto& o : world_.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    const auto* jump = o->GetComponent<JumpPlatformCtrl>();
    const auto* collider = o->GetComponent<Collider2D>();
    // A breakable one launches once too, then breaks and leaves the scene's play.
    if (!jump || !collider || collider->isTrigger || !collider->enabled()) continue;
    const Bounds2D b = collider->bounds();
    const float top = b.max().y;
    if (top > feet && top < apex - kClearance && top < above) {
      above = top;
      aboveX = b.center.x;
    } else if (top <= feet && top > below) {
      below = top;
      belowX = b.center.x;
    }
  }
  return std::isnan(aboveX) ? belowX : aboveX;
}

void PageHooks::Publish() {
  const PageState s = Read();
#ifdef __EMSCRIPTEN__
  FILE_LOCAL::published = this;
  const EnvSpwanerCtrl* levels = s.hasPlayer ? EnvSpwanerCtrl::instance : nullptr;
  const int level = levels && levels->currentLevelIndex >= 0 &&
                            static_cast<std::size_t>(levels->currentLevelIndex) < levels->Levels.size()
                        ? levels->currentLevelIndex
                        : -1;
  if (level != publishedLevel_) {
    publishedLevel_ = level;
    const char* name = level >= 0 ? levels->Levels[static_cast<std::size_t>(level)].name.c_str() : "";
    EM_ASM({ Module["updraftLevel"] = UTF8ToString($0); }, name);
  }
  const double nan = std::nan("");
  EM_ASM(
      {
        Module["updraftPlayerX"] = $0;
        Module["updraftPlayerY"] = $1;
        Module["updraftScore"] = $2;
        Module["updraftHighScore"] = $3;
        Module["updraftPaused"] = !!$4;
      },
      s.hasPlayer ? s.playerX : nan, s.hasPlayer ? s.playerY : nan, s.score, s.highScore, s.paused);
  if (publishedGameOver_ != static_cast<int>(s.gameOver)) {
    publishedGameOver_ = static_cast<int>(s.gameOver);
    EM_ASM(
        {
          Module["updraftGameOver"] = !!$0;
          if (Module["updraftGameOverChanged"]) Module["updraftGameOverChanged"](!!$0);
        },
        s.gameOver);
  }
  if (publishedRunning_ != static_cast<int>(s.running)) {
    publishedRunning_ = static_cast<int>(s.running);
    EM_ASM({ if (Module["updraftRunChanged"]) Module["updraftRunChanged"](!!$0); }, s.running);
  }
#else
  publishedRunning_ = static_cast<int>(s.running);
#endif
}

std::string PageHooks::RecordingBytes() const {
  if (!recorder_) return {};
  Replay replay = recorder_->Finish();
  // Worked out the first time it is needed (the content files never change
  // under a running page).
  if (!contentHash_) {
    std::string ignored;
    contentHash_ = ContentHash(AssetRoot(), &ignored).value_or(0);
  }
  replay.contentHash = *contentHash_;
  return SerializeReplay(replay);
}

int GameArtPixelsWide() {
  try {
    const CameraContentData camera = LoadCameraContent();
    int w = 0, h = 0, n = 0;
    // stbi_info reads the size from the image header without decoding the pixels. An unreadable
    // sprite falls through to the 0 below, as a content error does.
    if (stbi_info(AssetPath("assets/sprites/" + camera.rinkSprite).c_str(), &w, &h, &n)) return w;
  } catch (const ContentError&) {
    // The game reports its content errors where it loads it.
  }
  return 0;
}

}  // namespace updraft
