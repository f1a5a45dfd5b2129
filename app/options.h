#pragma once
// The options of the updraft binary.
#include <cstdint>
#include <optional>
#include <string>

namespace updraft {

struct Options {
  bool headless = false;
  /// Frames to run; -1: until the window closes (headless: 600). --seconds sets it too.
  int frames = -1;
  bool seeded = false;
  std::uint32_t seed = 0;
  std::string dataDir;
  std::string screenshotPath;
  /// A scripted input file (see engine/input/input_script.h).
  std::string inputPath;
  /// The scene to open instead of the first one.
  std::string scene;
  /// Let the built-in bot steer (headless runs, demos).
  bool bot = false;
  bool fullscreen = false;
  /// Window size in screen pixels (--window WxH); 0: the default.
  int windowWidth = 0;
  int windowHeight = 0;
  bool help = false;
  /// JSON Lines file of every frame (see app/trace_writer.h).
  std::string tracePath;
  /// With a trace: each line also lists the level objects in view (TraceWriter::FormatObjects).
  bool traceObjects = false;
  /// The trace writes exact bits (hex floats) and the world's hash (--trace-exact).
  bool traceExact = false;
  /// At exit, one JSON object of the whole session on standard output.
  bool summary = false;
  /// A line per run as it ends, and a table of the runs at the end.
  bool verbose = false;
  /// The bot never takes the continue.
  bool noContinue = false;
  /// The bot plays to lose once the score reaches this (-1: never).
  int botLoseAt = -1;
  /// Write the run to this replay file (see app/replay.h).
  std::string recordPath;
  /// Play this replay file back instead of live input.
  std::string replayPath;
  /// --daily YYYY-MM-DD: every run of the session is that day's climb ("" none).
  std::string dailyDate;
  /// --ghost (with --seed): every run replays the seed's climb, with the ghost of its best.
  bool ghost = false;
  /// Prove the level content fair and exit (the shipped levels.json, or
  /// `checkContentPath` when given): --check-content, or --prove-content.
  bool checkContent = false;
  std::string checkContentPath;
};

/// Parses argv. On a bad option returns nothing and sets `error` to a one-line reason.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);

/// The usage text printed by --help.
const char* UsageText();

}  // namespace updraft
