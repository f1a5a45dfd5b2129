#include "app/command_line.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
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
#ifndef __EMSCRIPTEN__
#include "content/fairness_proof.h"
#endif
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

/// How this run plays, decided before anything is loaded.
struct RunMode {
  bool windowed = false;
  bool replaying = false;
  bool recording = false;
};

RunMode ModeOf(const Options& options) {
  RunMode mode;
  // A window needs a display; without one (and with no screenshot asked) run headless.
  mode.windowed = !options.headless && (HasDisplay() || !options.screenshotPath.empty());
  mode.replaying = !options.replayPath.empty();
#ifdef __EMSCRIPTEN__
  // The page keeps a recording of the session for its download and its
  // tests (PageHooks::RecordingBytes); it has no file to write it to.
  mode.recording = !mode.replaying;
#else
  mode.recording = !options.recordPath.empty();
#endif
  return mode;
}

// The page's recording is written out only when asked for (its download,
// its tests), and its content hash, a walk over every data file, with it
// (PageHooks::RecordingBytes): not in the start, which a phone waits for.
bool HashAtStart(const RunMode& mode) {
#ifdef __EMSCRIPTEN__
  return mode.replaying;
#else
  return mode.replaying || mode.recording;
#endif
}

/// The content hash a recording carries and a replay must match (0 when
/// neither is made), and the replay, read and matched against this game.
/// False with `error` when either cannot be had.
bool LoadRecordingBasis(const Options& options, const RunMode& mode, std::uint64_t& contentHash,
                        std::optional<Replay>& replay, std::string* error) {
  if (HashAtStart(mode)) {
    auto hash = ContentHash(AssetRoot(), error);
    if (!hash) return false;
    contentHash = *hash;
  }
  if (!mode.replaying) return true;
  replay = LoadReplay(options.replayPath, error);
  if (!replay) return false;
  if (replay->contentHash != contentHash) {
    *error = options.replayPath + ": recorded with other content files or assets than this game's";
    return false;
  }
  return true;
}

/// The seed (a replay's, the pinned day's, the one asked, or a fresh one)
/// and the data directory: a bot or a replay without one of its own plays
/// on `scratch`, so its scores never become the player's best.
WorldSettings SettingsFor(const Options& options, const RunMode& mode, const std::optional<Replay>& replay,
                          std::optional<DayNumber> dailyDay, ScratchDirectory& scratch) {
  WorldSettings settings;
  // Always seeded, so a summary or a recording can name the seed.
  settings.seeded = true;
  settings.seed = replay         ? replay->seed
                  : dailyDay     ? DailySeed(*dailyDay)
                  : options.seeded ? options.seed
                                   : std::random_device{}();
  settings.dataDirectory = options.dataDir.empty() && mode.windowed ? DesktopDataDirectory() : options.dataDir;
  if ((options.bot && options.dataDir.empty()) || replay) settings.dataDirectory = scratch.Make();
  return settings;
}

/// Writes the recorded saves into the replay's scratch directory; 0, or 1
/// with the reason on standard error.
int WriteReplayState(const std::string& dataDirectory, const Replay& replay) {
  // Never the player's own directory: the recorded saves would replace theirs.
  if (dataDirectory.empty()) {
    std::fprintf(stderr, "updraft: cannot make a scratch directory for the replay's saved state\n");
    return 1;
  }
  std::string error;
  if (!WriteStartingState(dataDirectory, replay.files, &error)) {
    std::fprintf(stderr, "updraft: cannot set up the replay's saved state: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

/// The day or seed every run of the session plays, and the content hash its ghosts carry.
void PinDailyClimb(World& world, const Options& options, std::optional<DayNumber> dailyDay, std::uint32_t seed,
                   bool hashKnown, std::uint64_t contentHash) {
  DailyClimb& daily = DailyClimb::Of(world);
  if (dailyDay) daily.pinnedDay = *dailyDay;
  if (options.ghost) daily.pinnedSeed = seed;
  // Ghosts carry the content hash of the game that recorded them; it is
  // only worked out when a ghost is first stored or shown.
  daily.contentHash = [hashKnown, contentHash] {
    if (hashKnown) return contentHash;
    std::string ignored;
    return ContentHash(AssetRoot(), &ignored).value_or(0);
  };
}

/// The scripted touches, the replay's input and the bot, as asked. False
/// with `error` when the input script cannot be read.
bool InstallPlayers(World& world, const Options& options, const std::optional<Replay>& replay, std::string* error) {
  if (!options.inputPath.empty()) {
    auto script = InputScript::Load(options.inputPath, error);
    if (!script) return false;
    InputScriptPlayer::Play(world, std::move(*script));
  }
  if (replay) InputScriptPlayer::Play(world, replay->input);
  if (options.bot) InstallBot(world, BotOptions{.takeContinue = !options.noContinue, .loseAtScore = options.botLoseAt});
  return true;
}

#ifdef __EMSCRIPTEN__
/// The page's hooks (the screen wake lock, its tests) and the session's
/// recording follow each frame. RunDesktop never returns in the browser:
/// what the frame loop uses lives on the heap, for as long as the page.
std::function<void()> PageAfterFrame(World& world, RunEventLog* log, ReplayRecorder* recorder) {
  PageHooks* hooks = new PageHooks(world);
  hooks->KeepRecording(recorder);
  // Each frame's exact line goes to the recorder (its marks), as on the desktop.
  std::string* exact = new std::string();
  exact->reserve(1024);
  World* page = &world;
  return [hooks, log, recorder, exact, page] {
    if (log && recorder) {
      exact->clear();
      TraceWriter::FormatFrame(*page, log->events(), *exact, TraceNumbers::kExact);
      recorder->FrameDone(*page, log->events(), *exact);
      log->Clear();
    }
    hooks->Publish();
  };
}
#endif

/// The window's settings: a replay's screen and frame lengths, or the
/// size asked; a screenshot's fixed frames; the pause when focus goes.
DesktopOptions WindowOptionsFor(World& world, const Options& options, const std::optional<Replay>& replay) {
  DesktopOptions desktop;
  desktop.frames = replay && options.frames < 0 ? replay->frames : options.frames;
  desktop.screenshotPath = options.screenshotPath;
  desktop.fullscreen = options.fullscreen;
  desktop.iconPath = AssetPath(GameIconFile());
#ifdef UPDRAFT_APP_ID
  // The installed desktop entry's id (cmake/Install.cmake), so the desktop shows its name and icon.
  desktop.windowClass = UPDRAFT_APP_ID;
#endif
  desktop.artPixelsWide = GameArtPixelsWide();
  if (replay) {
    desktop.width = replay->screenWidth;
    desktop.height = replay->screenHeight;
    desktop.liveInput = false;
    desktop.keepScreenSize = true;
    desktop.frameSeconds = [&replay](int frame) { return replay->FrameSeconds(frame); };
    return desktop;
  }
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
  if (options.recordPath.empty()) {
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
  return desktop;
}

/// What watches the run from outside: its events, the trace file, the
/// recording, a replay's check, and what each frame tells them.
struct RunWatch {
  RunEventLog* log = nullptr;
  TraceWriter trace;
  ReplayRecorder* recorder = nullptr;
  std::optional<ReplayChecker> checker;
  std::optional<FrameObservers> observers;
};

/// Simulated ads count simulated time where a run must be reproducible (a
/// screenshot too shows the frame of the headless run); a replay plays on
/// its recorded screen.
void PrepareWorld(World& world, const Options& options, const RunMode& mode, const std::optional<Replay>& replay) {
  if (!mode.windowed || mode.replaying || mode.recording || !options.screenshotPath.empty())
    SimulatedAdNetwork::Install(world, {.worldClock = true});
  if (replay) {
    world.screen().width = replay->screenWidth;
    world.screen().height = replay->screenHeight;
  }
}

/// Registers the game's scenes and names the first to load: the replay's,
/// the one asked, or the game's first. False with `error` when the content
/// cannot be loaded or no scene has that name.
bool RegisterScenes(World& world, const Options& options, const std::optional<Replay>& replay, std::string& first,
                    std::string* error) {
  try {
    RegisterGameScenes(world);
  } catch (const ContentError& e) {
    *error = e.what();
    return false;
  }
  first = replay ? replay->scene : options.scene.empty() ? kFirstScene : options.scene;
  if (world.HasScene(first)) return true;
  *error = "no scene named \"" + first + "\"";
  return false;
}

/// The frame's events for whatever watches the run, the trace file opened,
/// and the recording's path checked, so a path that cannot be written stops
/// the run before it starts. False with `error`.
bool StartWatching(World& world, const Options& options, const RunMode& mode, RunWatch& watch, std::string* error) {
  const bool observing =
      !options.tracePath.empty() || options.summary || options.verbose || mode.recording || mode.replaying;
  if (observing) watch.log = &RunEventLog::Install(world);
  if (!options.tracePath.empty() && !watch.trace.Open(options.tracePath, error)) return false;
  // The target itself is replaced only once the recording is whole.
  if (!options.recordPath.empty() && !CanReplaceFile(options.recordPath, error)) {
    *error = options.recordPath + ": " + *error;
    return false;
  }
  return true;
}

ReplayRecorder& StartRecording(World& world, std::uint64_t contentHash, std::uint32_t seed, const std::string& scene,
                               std::vector<SavedFile> startingState) {
  Replay header;
  header.contentHash = contentHash;
  header.seed = seed;
  header.scene = scene;
  header.files = std::move(startingState);
  return ReplayRecorder::Install(world, std::move(header));
}

/// After each frame, once the recorder and the checker are in place.
void ObserveFrames(World& world, const Options& options, RunWatch& watch) {
  if (!watch.log) return;
  watch.observers.emplace(world, *watch.log,
                          FrameObserverSettings{.trace = &watch.trace,
                                                .numbers = options.traceExact ? TraceNumbers::kExact : TraceNumbers::kDecimal,
                                                .traceObjects = options.traceObjects,
                                                .recorder = watch.recorder,
                                                .checker = watch.checker ? &*watch.checker : nullptr,
                                                .story = options.verbose ? stdout : nullptr});
}

/// Plays the loaded scene to the end: in a window, or headless (a replay at
/// its recorded frame lengths). The window's exit status, else 0.
int Play(World& world, const Options& options, const RunMode& mode, const std::optional<Replay>& replay,
         RunWatch& watch) {
  auto afterFrame = [&observers = watch.observers]() {
    if (observers) observers->AfterFrame();
  };
  if (mode.windowed) {
    InstallOpenAL(world);
    DesktopOptions desktop = WindowOptionsFor(world, options, replay);
#ifdef __EMSCRIPTEN__
    desktop.afterFrame = PageAfterFrame(world, watch.log, watch.recorder);
#else
    desktop.afterFrame = afterFrame;
#endif
    return RunDesktop(world, desktop);
  }
  // Ctrl-C or a TERM ends the run after its frame, and the recording, the
  // trace and the summary are still written whole.
  StopOnInterrupt();
  if (replay) {
    RunHeadless(world, options.frames < 0 ? replay->frames : options.frames,
                [&replay](int frame) { return replay->FrameSeconds(frame); }, afterFrame);
  } else {
    RunHeadless(world, options.frames < 0 ? kDefaultHeadlessFrames : options.frames, 1.0f / 60.0f,
                watch.log ? std::function<void()>(afterFrame) : std::function<void()>());
  }
  return 0;
}

/// Closes the trace, writes the recording, says where a replay parted:
/// `status`, or 1 when any of them failed.
int FinishFiles(const Options& options, RunWatch& watch, int status) {
  if (!watch.trace.Close()) {
    Log::Error(options.tracePath + ": the trace could not be written completely");
    status = 1;
  }
  if (watch.recorder && !options.recordPath.empty()) {
    // Written beside the target and renamed over it: a run killed before this
    // point leaves an earlier recording at the path as it was.
    std::string error;
    if (!WriteFileAtomically(options.recordPath, SerializeReplay(watch.recorder->Finish()), &error)) {
      Log::Error(options.recordPath + ": the recording could not be written (" + error + ")");
      status = 1;
    }
  }
  if (watch.checker && watch.checker->partedAt()) {
    std::fprintf(stderr,
                 "updraft: %s: the replay parted from its recording at frame %d (the game plays differently now, "
                 "or the recorded run was steered by more than its input)\n",
                 options.replayPath.c_str(), watch.checker->partedAt());
    status = 1;
  }
  return status;
}

/// The runs' table (--verbose), then the summary line: every run's (--summary) or the last frame's.
void TellHowItWent(World& world, const Options& options, RunWatch& watch, double wallSeconds, std::uint32_t seed) {
  const int best = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->highScore : 0;
  const RunTracker noRuns;
  const RunTracker& tracker = watch.observers ? watch.observers->tracker() : noRuns;
  if (watch.observers) watch.observers->story().Finish(tracker, best, wallSeconds, seed);
  if (options.summary) {
    SummaryInfo info{world.time().frameCount(), seed, best, wallSeconds, options.dailyDate};
    std::printf("%s\n", FormatSummary(info, tracker.runs()).c_str());
  } else {
    PrintRunSummary(world);
  }
  std::fflush(stdout);
}

int Run(const Options& options) {
  const RunMode mode = ModeOf(options);
  std::string error;
  std::uint64_t contentHash = 0;
  std::optional<Replay> replay;
  if (!LoadRecordingBasis(options, mode, contentHash, replay, &error)) return Refuse(error);

  const std::optional<DayNumber> dailyDay = ParseDailyDate(options.dailyDate);
  ScratchDirectory scratch;
  const WorldSettings settings = SettingsFor(options, mode, replay, dailyDay, scratch);
  if (replay)
    if (int status = WriteReplayState(settings.dataDirectory, *replay)) return status;
#ifdef __EMSCRIPTEN__
  // In the browser RunDesktop never returns, and emscripten unwinds the stack
  // below the command line's own frame: what the page's frame loop uses
  // lives on the heap, for as long as the page.
  World& world = *new World(settings);
#else
  World world(settings);
#endif
  PinDailyClimb(world, options, dailyDay, settings.seed, HashAtStart(mode), contentHash);
  std::vector<SavedFile> startingState;
  if (mode.recording) startingState = ReadStartingState(world.device().dataDirectory());
  PrepareWorld(world, options, mode, replay);
  std::string first;
  if (!RegisterScenes(world, options, replay, first, &error)) return Refuse(error);

  RunWatch watch;
  if (!StartWatching(world, options, mode, watch, &error)) return Refuse(error);
  if (!InstallPlayers(world, options, replay, &error)) return Refuse(error);
  if (mode.recording) watch.recorder = &StartRecording(world, contentHash, settings.seed, first, std::move(startingState));
  if (replay) watch.checker.emplace(*replay);
  ObserveFrames(world, options, watch);

  const auto wallStart = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
  // Before the first scene makes the feel settings from it.
  world.device().prefersReducedMotion = PagePrefersReducedMotion();
#endif
  world.LoadSceneNow(first);
  const int status = Play(world, options, mode, replay, watch);
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const int finished = FinishFiles(options, watch, status);
  TellHowItWent(world, options, watch, wallSeconds, settings.seed);
  return finished;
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
#ifdef __EMSCRIPTEN__
    // A developer's check, on the desktop: its prover is no part of a
    // player's download.
    std::fputs("updraft: --check-content runs on the desktop only\n", stderr);
    return 2;
#else
    std::string report;
    int status = RunContentProof(parsed->checkContentPath, report);
    std::fputs(report.c_str(), stdout);
    return status;
#endif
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
