#include "app/command_line.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <random>
#include <string>

#include "app/bot/bot.h"
#include "app/frame_observers.h"
#include "app/options.h"
#include "app/page_hooks.h"
#include "app/replay.h"
#include "app/run_story.h"
#include "app/run_summary.h"
#include "app/trace_writer.h"
#include "content/asset_root.h"
#include "content/content_error.h"
#include "content/fairness_proof.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/app/desktop.h"
#include "engine/app/headless.h"
#include "engine/app/stop_request.h"
#include "engine/audio/backend/openal_backend.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/run_event_log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/ui_menu_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr int kDefaultHeadlessFrames = 600;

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

/// A bad argument or input file: a one-line reason, exit code 2.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "updraft: %s\n", reason.c_str());
  return 2;
}

std::optional<Replay> LoadReplay(const std::string& path, std::string* error) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  ReplayParseResult parsed = ParseReplay(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!parsed.replay) {
    *error = path + ": " + parsed.error;
    return std::nullopt;
  }
  return parsed.replay;
}

int Run(const Options& options) {
  // A window needs a display; without one (and with no screenshot asked) run headless.
  const bool windowed = !options.headless && (HasDisplay() || !options.screenshotPath.empty());
  const bool replaying = !options.replayPath.empty();
#ifdef __EMSCRIPTEN__
  // The page keeps a recording of the session for its download and its
  // tests (PageHooks::RecordingBytes); it has no file to write it to.
  const bool recording = !replaying;
#else
  const bool recording = !options.recordPath.empty();
#endif
  std::string error;

  std::optional<Replay> replay;
  std::uint64_t contentHash = 0;
  if (replaying || recording) {
    auto hash = ContentHash(AssetRoot(), &error);
    if (!hash) return Refuse(error);
    contentHash = *hash;
  }
  if (replaying) {
    replay = LoadReplay(options.replayPath, &error);
    if (!replay) return Refuse(error);
    if (replay->contentHash != contentHash)
      return Refuse(options.replayPath + ": recorded with other content files or assets than this game's");
  }

  WorldSettings settings;
  // Always seeded, so a summary or a recording can name the seed.
  settings.seeded = true;
  const std::optional<DayNumber> dailyDay = ParseDailyDate(options.dailyDate);
  settings.seed = replay         ? replay->seed
                  : dailyDay     ? DailySeed(*dailyDay)
                  : options.seeded ? options.seed
                                   : std::random_device{}();
  settings.dataDirectory = options.dataDir.empty() && windowed ? DesktopDataDirectory() : options.dataDir;
  // A bot's scores must never become the player's best, nor a replay's: without
  // a data directory of its own it plays on a scratch one.
  ScratchDirectory scratch;
  if ((options.bot && options.dataDir.empty()) || replay) settings.dataDirectory = scratch.Make();
  if (replay) {
    // Never the player's own directory: the recorded saves would replace theirs.
    if (settings.dataDirectory.empty()) {
      std::fprintf(stderr, "updraft: cannot make a scratch directory for the replay's saved state\n");
      return 1;
    }
    if (!WriteStartingState(settings.dataDirectory, replay->files, &error)) {
      std::fprintf(stderr, "updraft: cannot set up the replay's saved state: %s\n", error.c_str());
      return 1;
    }
  }
#ifdef __EMSCRIPTEN__
  // In the browser RunDesktop never returns, and emscripten unwinds the stack
  // below the command line's own frame: what the page's frame loop uses
  // lives on the heap, for as long as the page.
  World& world = *new World(settings);
#else
  World world(settings);
#endif
  DailyClimb& daily = DailyClimb::Of(world);
  if (dailyDay) daily.pinnedDay = *dailyDay;
  if (options.ghost) daily.pinnedSeed = settings.seed;
  // Ghosts carry the content hash of the game that recorded them; it is
  // only worked out when a ghost is first stored or shown.
  daily.contentHash = [known = replaying || recording, contentHash] {
    if (known) return contentHash;
    std::string ignored;
    return ContentHash(AssetRoot(), &ignored).value_or(0);
  };
  std::vector<SavedFile> startingState;
  if (recording) startingState = ReadStartingState(world.device().dataDirectory());
  // Simulated ads count simulated time where a run must be reproducible
  // (a screenshot too shows the frame of the headless run).
  if (!windowed || replaying || recording || !options.screenshotPath.empty())
    SimulatedAdNetwork::Install(world, {.worldClock = true});
  if (replay) {
    world.screen().width = replay->screenWidth;
    world.screen().height = replay->screenHeight;
  }

  try {
    RegisterGameScenes(world);
  } catch (const ContentError& e) {
    return Refuse(e.what());
  }
  const std::string first = replay ? replay->scene : options.scene.empty() ? kFirstScene : options.scene;
  if (!world.HasScene(first)) return Refuse("no scene named \"" + first + "\"");

  const bool observing = !options.tracePath.empty() || options.summary || options.verbose || recording || replaying;
  RunEventLog* log = observing ? &RunEventLog::Install(world) : nullptr;
  TraceWriter trace;
  if (!options.tracePath.empty() && !trace.Open(options.tracePath, &error)) return Refuse(error);
  // Checked now, so a path that cannot be written stops the run before it
  // starts; the target itself is replaced only once the recording is whole.
  if (!options.recordPath.empty() && !CanReplaceFile(options.recordPath, &error))
    return Refuse(options.recordPath + ": " + error);

  if (!options.inputPath.empty()) {
    auto script = InputScript::Load(options.inputPath, &error);
    if (!script) return Refuse(error);
    InputScriptPlayer::Play(world, std::move(*script));
  }
  if (replay) InputScriptPlayer::Play(world, replay->input);
  if (options.bot) InstallBot(world, BotOptions{.takeContinue = !options.noContinue, .loseAtScore = options.botLoseAt});
  ReplayRecorder* recorder = nullptr;
  if (recording) {
    Replay header;
    header.contentHash = contentHash;
    header.seed = settings.seed;
    header.scene = first;
    header.files = std::move(startingState);
    recorder = &ReplayRecorder::Install(world, std::move(header));
  }

  std::optional<ReplayChecker> checker;
  if (replay) checker.emplace(*replay);

  std::optional<FrameObservers> observers;
  if (log)
    observers.emplace(world, *log,
                      FrameObserverSettings{.trace = &trace,
                                            .numbers = options.traceExact ? TraceNumbers::kExact : TraceNumbers::kDecimal,
                                            .traceObjects = options.traceObjects,
                                            .recorder = recorder,
                                            .checker = checker ? &*checker : nullptr,
                                            .story = options.verbose ? stdout : nullptr});
  auto afterFrame = [&observers]() {
    if (observers) observers->AfterFrame();
  };

  const auto wallStart = std::chrono::steady_clock::now();
  int status = 0;
#ifdef __EMSCRIPTEN__
  // Before the first scene makes the feel settings from it.
  world.device().prefersReducedMotion = PagePrefersReducedMotion();
#endif
  world.LoadSceneNow(first);
  if (windowed) {
    InstallOpenAL(world);
    DesktopOptions desktop;
    desktop.frames = replay && options.frames < 0 ? replay->frames : options.frames;
    desktop.screenshotPath = options.screenshotPath;
    desktop.fullscreen = options.fullscreen;
    desktop.iconPath = AssetPath(GameIconFile());
#ifdef UPDRAFT_APP_ID
    // The installed desktop entry's id (cmake/Install.cmake), so the desktop shows its name and icon.
    desktop.windowClass = UPDRAFT_APP_ID;
#endif
#ifdef __EMSCRIPTEN__
    // The page's hooks (the screen wake lock, its tests) and the session's
    // recording follow each frame.
    PageHooks* hooks = new PageHooks(world);
    hooks->KeepRecording(recorder);
    // Each frame's exact line goes to the recorder (its marks), as on the desktop.
    std::string* exact = new std::string();
    exact->reserve(1024);
    World* page = &world;
    desktop.afterFrame = [hooks, log, recorder, exact, page] {
      if (log && recorder) {
        exact->clear();
        TraceWriter::FormatFrame(*page, log->events(), *exact, TraceNumbers::kExact);
        recorder->FrameDone(*page, log->events(), *exact);
        log->Clear();
      }
      hooks->Publish();
    };
#else
    desktop.afterFrame = afterFrame;
#endif
    desktop.artPixelsWide = GameArtPixelsWide();
    if (replay) {
      desktop.width = replay->screenWidth;
      desktop.height = replay->screenHeight;
      desktop.liveInput = false;
      desktop.keepScreenSize = true;
      desktop.frameSeconds = [&replay](int frame) { return replay->FrameSeconds(frame); };
    } else {
      if (options.windowWidth > 0) {
        desktop.width = options.windowWidth;
        desktop.height = options.windowHeight;
      }
      // A screenshot shows the frame asked for of the very run a headless run
      // of the same seed and input plays: every frame lasts 1/60 s.
      if (!options.screenshotPath.empty()) desktop.frameSeconds = [](int) { return 1.0f / 60.0f; };
#ifndef __EMSCRIPTEN__
      // A player's window opens where it was left; a screenshot's always at its asked size.
      desktop.rememberWindow = options.screenshotPath.empty();
      desktop.sizeAsked = options.windowWidth > 0;
#endif
    }
    if (!replay && options.recordPath.empty()) {
      // Like a phone app sent to the background: losing focus pauses a run;
      // the player resumes with the play button. Not while recording with
      // --record: the pause would not be in the input, and the replay would
      // part from it. The page's own recording keeps it: a phone must pause
      // (a replay of such a session says where it parted).
      desktop.onFocusChanged = [&world](bool focused) {
        if (focused) return;
        // At once: a page hidden straight after would wait out the press animation.
        if (auto* menu = world.FindObjectOfType<UIMenuCtrl>()) menu->PauseNow();
      };
    }
    status = RunDesktop(world, desktop);
  } else if (replay) {
    StopOnInterrupt();
    RunHeadless(world, options.frames < 0 ? replay->frames : options.frames,
                [&replay](int frame) { return replay->FrameSeconds(frame); }, afterFrame);
  } else {
    // Ctrl-C or a TERM ends the run after its frame, and the recording, the
    // trace and the summary below are still written whole.
    StopOnInterrupt();
    RunHeadless(world, options.frames < 0 ? kDefaultHeadlessFrames : options.frames, 1.0f / 60.0f,
                observing ? std::function<void()>(afterFrame) : std::function<void()>());
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  if (!trace.Close()) {
    Log::Error(options.tracePath + ": the trace could not be written completely");
    status = 1;
  }
  if (recorder && !options.recordPath.empty()) {
    // Written beside the target and renamed over it: a run killed before this
    // point leaves an earlier recording at the path as it was.
    if (!WriteFileAtomically(options.recordPath, SerializeReplay(recorder->Finish()), &error)) {
      Log::Error(options.recordPath + ": the recording could not be written (" + error + ")");
      status = 1;
    }
  }
  if (checker && checker->partedAt()) {
    std::fprintf(stderr,
                 "updraft: %s: the replay parted from its recording at frame %d (the game plays differently now, "
                 "or the recorded run was steered by more than its input)\n",
                 options.replayPath.c_str(), checker->partedAt());
    status = 1;
  }
  const int best = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->highScore : 0;
  const RunTracker noRuns;
  const RunTracker& tracker = observers ? observers->tracker() : noRuns;
  if (observers) observers->story().Finish(tracker, best, wallSeconds, settings.seed);
  if (options.summary) {
    SummaryInfo info{world.time().frameCount(), settings.seed, best, wallSeconds, options.dailyDate};
    std::printf("%s\n", FormatSummary(info, tracker.runs()).c_str());
  } else {
    PrintRunSummary(world);
  }
  std::fflush(stdout);
  return status;
}

}  // namespace FILE_LOCAL
}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, &error);
  if (!parsed) {
    std::fprintf(stderr, "updraft: %s (updraft --help lists the options)\n", error.c_str());
    return 2;
  }
  if (parsed->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (parsed->checkContent) {
    std::string report;
    int status = RunContentProof(parsed->checkContentPath, report);
    std::fputs(report.c_str(), stdout);
    return status;
  }
  try {
    return FILE_LOCAL::Run(*parsed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "updraft: internal error: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "updraft: internal error\n");
    return 1;
  }
}

}  // namespace updraft
