#include "app/page_hooks.h"

#include <stb/stb_image.h>

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "content/asset_root.h"
#include "content/camera_content.h"
#include "content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"

namespace updraft {
namespace {

// The in-game menu starts with its scene; a scene without one (the main
// menu) is not searched again after this many frames.
constexpr int kMenuLookupFrames = 60;

}  // namespace

PageState PageHooks::Read() {
  PageState s;
  if (world_.activeSceneId() != sceneId_) {
    sceneId_ = world_.activeSceneId();
    lookups_ = 0;
    menu_ = Ref<UIMenuCtrl>();
  }
  if (!menu_.Get() && lookups_ < kMenuLookupFrames) {
    ++lookups_;
    if (UIMenuCtrl* menu = world_.FindObjectOfType<UIMenuCtrl>()) menu_ = Ref<UIMenuCtrl>(menu);
  }
  if (const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance) {
    s.score = manager->currentScore;
    s.highScore = manager->highScore;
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

void PageHooks::Publish() {
  const PageState s = Read();
#ifdef __EMSCRIPTEN__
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
  if (publishedRunning_ != static_cast<int>(s.running)) {
    publishedRunning_ = static_cast<int>(s.running);
    EM_ASM({ if (Module["updraftRunChanged"]) Module["updraftRunChanged"](!!$0); }, s.running);
  }
#else
  publishedRunning_ = static_cast<int>(s.running);
#endif
}

int GameArtPixelsWide() {
  try {
    const CameraContentData camera = LoadCameraContent();
    int w = 0, h = 0, n = 0;
    if (stbi_info(AssetPath("assets/sprites/" + camera.rinkSprite).c_str(), &w, &h, &n)) return w;
  } catch (const ContentError&) {
    // The game reports its content errors where it loads it.
  }
  return 0;
}

}  // namespace updraft
