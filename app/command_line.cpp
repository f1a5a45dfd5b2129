#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bot.h"
#include "app/options.h"
#include "app/run_summary.h"
#include "content/asset_root.h"
#include "content/content_error.h"
#include "content/fairness_check.h"
#include "content/game_content.h"
#include "engine/app/desktop.h"
#include "engine/app/headless.h"
#include "engine/audio/backend/openal_backend.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "game/ui/ui_menu_ctrl.h"

namespace updraft {
namespace {

/// A temporary directory removed when the run ends.
class ScratchDirectory {
 public:
  ~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  /// Makes the directory; empty when the system refuses (the default applies).
  std::string Make() {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-bot-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    return path_;
  }

 private:
  std::string path_;
};

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#else
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
#endif
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, &error);
  if (!parsed) {
    std::fprintf(stderr, "updraft: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  Options options = *parsed;
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (options.checkContent) {
    std::string report;
    int status = RunContentCheck(options.checkContentPath, report);
    std::fputs(report.c_str(), stdout);
    return status;
  }
  // A window needs a display; without one (and with no screenshot asked) run headless.
  bool windowed = !options.headless && (HasDisplay() || !options.screenshotPath.empty());

  WorldSettings settings;
  settings.seeded = options.seeded;
  settings.seed = options.seed;
  settings.dataDirectory = options.dataDir.empty() && windowed ? DesktopDataDirectory() : options.dataDir;
  // A bot's scores must never become the player's best: without a data
  // directory of its own it plays on a scratch one.
  ScratchDirectory scratch;
  if (options.bot && options.dataDir.empty()) settings.dataDirectory = scratch.Make();
  World world(settings);

  try {
    RegisterGameScenes(world);
  } catch (const ContentError& e) {
    std::fprintf(stderr, "updraft: %s\n", e.what());
    return 1;
  }
  std::string first = options.scene.empty() ? kFirstScene : options.scene;
  if (!world.HasScene(first)) {
    std::fprintf(stderr, "updraft: no scene named \"%s\"\n", first.c_str());
    return 2;
  }
  if (!options.inputPath.empty()) {
    auto script = InputScript::Load(options.inputPath, &error);
    if (!script) {
      std::fprintf(stderr, "updraft: %s\n", error.c_str());
      return 2;
    }
    InputScriptPlayer::Play(world, std::move(*script));
  }
  if (options.bot) InstallBot(world);

  int status = 0;
  if (windowed) {
    InstallOpenAL(world);
    world.LoadSceneNow(first);
    DesktopOptions desktop;
    desktop.frames = options.frames;
    desktop.screenshotPath = options.screenshotPath;
    desktop.fullscreen = options.fullscreen;
    desktop.iconPath = AssetPath(GameIconFile());
    // Like a phone app sent to the background: losing focus pauses a run;
    // the player resumes with the play button.
    desktop.onFocusChanged = [&world](bool focused) {
      if (focused) return;
      if (auto* menu = world.FindObjectOfType<UIMenuCtrl>(); menu && !menu->isPaused()) menu->OnPauseButtonClicked();
    };
    status = RunDesktop(world, desktop);
  } else {
    world.LoadSceneNow(first);
    RunHeadless(world, options.frames < 0 ? 600 : options.frames);
  }
  PrintRunSummary(world);
  return status;
}

}  // namespace updraft
