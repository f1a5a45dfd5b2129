#include "app/options.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace updraft {
namespace {

bool ParseWhole(const char* text, long long min, long long max, long long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (*end || errno == ERANGE || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: updraft [options]\n"
         "  --headless         run without a window, GPU or sound card (1/60 s frames)\n"
         "  --frames N         stop after N frames\n"
         "  --screenshot FILE  render in a window, write the last frame as PNG (with --frames)\n"
         "  --input FILE       replay scripted input (touches and keys by frame)\n"
         "  --bot              let the built-in bot play\n"
         "  --scene NAME       open scene NAME first (Menu or LevelVertical)\n"
         "  --seed N           seed the random generator (0 to 4294967295)\n"
         "  --data-dir DIR     keep saves and preferences in DIR\n"
         "  --fullscreen       start in fullscreen (F11 toggles)\n"
         "  --check-content [LEVELS_FILE]\n"
         "                     check that the level content leaves a way up in every\n"
         "                     random layout; exit 2 listing each violation\n"
         "  --help             show this help\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [&](std::string reason) -> std::optional<Options> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needValue = [&]() { return value != nullptr; };
    long long n = 0;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--bot") {
      o.bot = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--check-content") {
      o.checkContent = true;
      // An optional levels file: a following argument that is not an option.
      if (value && *value && value[0] != '-') {
        o.checkContentPath = value;
        ++i;
      }
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!ParseWhole(value, 0, 100000000, n)) return fail("--frames needs a whole number of frames");
      o.frames = static_cast<int>(n);
      ++i;
    } else if (arg == "--seed") {
      if (!ParseWhole(value, 0, 4294967295LL, n)) return fail("--seed needs a number from 0 to 4294967295");
      o.seeded = true;
      o.seed = static_cast<std::uint32_t>(n);
      ++i;
    } else if (arg == "--data-dir" || arg == "--screenshot" || arg == "--input" || arg == "--scene") {
      if (!needValue() || !*value) return fail(arg + " needs a value");
      std::string v = value;
      ++i;
      if (arg == "--data-dir") o.dataDir = v;
      else if (arg == "--screenshot") o.screenshotPath = v;
      else if (arg == "--input") o.inputPath = v;
      else o.scene = v;
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (!o.screenshotPath.empty() && o.headless) return fail("--screenshot needs a window; drop --headless");
  if (!o.screenshotPath.empty() && o.frames <= 0) o.frames = 120;
  return o;
}

}  // namespace updraft
