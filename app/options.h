#pragma once
// The options of the updraft binary.
#include <cstdint>
#include <optional>
#include <string>

namespace updraft {

struct Options {
  bool headless = false;
  /// Frames to run; -1: until the window closes (headless: 600).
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
  bool help = false;
  /// Check the level content for fairness and exit (the shipped levels.json,
  /// or `checkContentPath` when given).
  bool checkContent = false;
  std::string checkContentPath;
};

/// Parses argv. On a bad option returns nothing and sets `error` to a one-line reason.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);

/// The usage text printed by --help.
const char* UsageText();

}  // namespace updraft
