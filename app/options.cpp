#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "game/flow/daily_date.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

/// Plain decimal only: strtoll and strtod would also take white space, a sign,
/// hexadecimal ("0x10" as 16) and exponents.
bool PlainDigits(const char* text, bool allowMinus, bool allowFraction) {
  if (!text) return false;
  if (allowMinus && *text == '-') ++text;
  const char* digits = text;
  while (*text >= '0' && *text <= '9') ++text;
  if (text == digits) return false;
  if (allowFraction && *text == '.') {
    const char* fraction = ++text;
    while (*text >= '0' && *text <= '9') ++text;
    if (text == fraction) return false;
  }
  return *text == '\0';
}

bool ParseWhole(const char* text, long long min, long long max, long long& out) {
  if (!PlainDigits(text, min < 0, false)) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (*end || errno == ERANGE || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseSeconds(const char* text, double& out) {
  if (!PlainDigits(text, false, true)) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (*end || errno == ERANGE || !std::isfinite(v) || v <= 0 || v > 1000000) return false;
  out = v;
  return true;
}

}  // namespace FILE_LOCAL
}  // namespace

const char* UsageText() {
  return "usage: updraft [options]\n"
         "  --headless         run without a window, GPU or sound card (1/60 s frames)\n"
         "  --frames N         stop after N frames (headless default: 600)\n"
         "  --seconds S        stop after S seconds of play (60 frames a second)\n"
         "  --screenshot FILE  render in a window, write the last frame as PNG (with --frames)\n"
         "  --input FILE       play scripted input (touches and keys by frame)\n"
         "  --bot              let the built-in bot play\n"
         "  --no-continue      the bot never takes the continue\n"
         "  --bot-lose-at N    the bot plays to lose each life once the score reaches N (runs that end, for tests)\n"
         "  --scene NAME       open scene NAME first (Menu or LevelVertical)\n"
         "  --seed N           seed the random generator (0 to 4294967295)\n"
         "  --daily YYYY-MM-DD play that UTC day's daily climb (2000-01-01 to 2199-12-31)\n"
         "  --ghost            with --seed: every run plays the seed's climb, with the ghost of its best\n"
         "  --data-dir DIR     keep saves and preferences in DIR\n"
         "  --trace FILE       write one JSON line per frame: state and events\n"
         "  --trace-objects    with --trace: each line also lists the level objects in view\n"
         "  --trace-exact      the trace's numbers as exact bits (hex floats), with a\n"
         "                     hash of every object's place: for comparing builds\n"
         "  --summary          at exit print one JSON object of every run (last line)\n"
         "  --verbose          print a line per run as it ends and a table at the end\n"
         "  --record FILE      record the run (seed, saved state, input) to replay it\n"
         "  --replay FILE      play a recorded run back (in a window unless --headless)\n"
         "  --fullscreen       start in fullscreen (F11 toggles)\n"
         "  --window WxH       window size in pixels (64 to 8192 each; default 450x800)\n"
         "  --check-content [LEVELS_FILE]\n"
         "                     prove that the level content leaves a way up in every\n"
         "                     draw (every hazard at once, frame by frame, landing\n"
         "                     windows of two frame steps); exit 2 listing each place\n"
         "                     it cannot prove (--prove-content: the same)\n"
         "  --help             show this help\n"
         "exit status: 0 done, 2 bad arguments or input files, 1 internal error\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
  Options o;
  bool framesGiven = false;
  double seconds = 0;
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
    } else if (arg == "--summary") {
      o.summary = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--trace-objects") {
      o.traceObjects = true;
    } else if (arg == "--no-continue") {
      o.noContinue = true;
    } else if (arg == "--ghost") {
      o.ghost = true;
    } else if (arg == "--trace-exact") {
      o.traceExact = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--check-content" || arg == "--prove-content") {
      o.checkContent = true;
      // An optional levels file: a following argument that is not an option.
      if (value && *value && value[0] != '-') {
        o.checkContentPath = value;
        ++i;
      }
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!FILE_LOCAL::ParseWhole(value, 0, 100000000, n)) return fail("--frames needs a whole number of frames");
      if (seconds > 0) return fail("give --frames or --seconds, not both");
      o.frames = static_cast<int>(n);
      framesGiven = true;
      ++i;
    } else if (arg == "--seconds") {
      if (!FILE_LOCAL::ParseSeconds(value, seconds)) return fail("--seconds needs a number of seconds above 0 (at most 1000000)");
      if (framesGiven) return fail("give --frames or --seconds, not both");
      o.frames = static_cast<int>(std::llround(seconds * 60));
      if (o.frames < 1) o.frames = 1;
      ++i;
    } else if (arg == "--bot-lose-at") {
      if (!FILE_LOCAL::ParseWhole(value, 0, 1000000000, n)) return fail("--bot-lose-at needs a score from 0 to 1000000000");
      o.botLoseAt = static_cast<int>(n);
      ++i;
    } else if (arg == "--seed") {
      if (!FILE_LOCAL::ParseWhole(value, 0, 4294967295LL, n)) return fail("--seed needs a number from 0 to 4294967295");
      o.seeded = true;
      o.seed = static_cast<std::uint32_t>(n);
      ++i;
    } else if (arg == "--daily") {
      if (!value || !ParseDailyDate(value)) return fail("--daily needs a date YYYY-MM-DD from 2000-01-01 to 2199-12-31");
      o.dailyDate = value;
      ++i;
    } else if (arg == "--window") {
      const std::string v = value ? value : "";
      const std::size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !FILE_LOCAL::ParseWhole(v.substr(0, x).c_str(), 64, 8192, w) ||
          !FILE_LOCAL::ParseWhole(v.substr(x + 1).c_str(), 64, 8192, h))
        return fail("--window needs a size like 720x1280 (64 to 8192 pixels each)");
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
      ++i;
    } else if (arg == "--data-dir" || arg == "--screenshot" || arg == "--input" || arg == "--scene" ||
               arg == "--trace" || arg == "--record" || arg == "--replay") {
      if (!needValue() || !*value) return fail(arg + " needs a value");
      std::string v = value;
      ++i;
      if (arg == "--data-dir") o.dataDir = v;
      else if (arg == "--screenshot") o.screenshotPath = v;
      else if (arg == "--input") o.inputPath = v;
      else if (arg == "--trace") o.tracePath = v;
      else if (arg == "--record") o.recordPath = v;
      else if (arg == "--replay") o.replayPath = v;
      else o.scene = v;
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (!o.screenshotPath.empty() && o.headless) return fail("--screenshot needs a window; drop --headless");
  if (!o.replayPath.empty()) {
    // The replay brings its own input, seed, first scene and saved state.
    if (o.bot) return fail("--replay plays recorded input; drop --bot");
    if (!o.inputPath.empty()) return fail("--replay plays recorded input; drop --input");
    if (o.seeded) return fail("--replay uses the recorded seed; drop --seed");
    if (!o.scene.empty()) return fail("--replay opens the recorded scene; drop --scene");
    if (!o.recordPath.empty()) return fail("give --record or --replay, not both");
  }
  if (o.traceExact && o.tracePath.empty()) return fail("--trace-exact is an option of the trace; add --trace FILE");
  if (!o.dailyDate.empty() && o.seeded) return fail("--daily plays the day's own seed; drop --seed");
  if (o.ghost && !o.seeded) return fail("--ghost shows the best run of a fixed climb; add --seed");
  if ((!o.dailyDate.empty() || o.ghost) && !o.recordPath.empty())
    return fail("--record cannot keep a daily climb or a ghost yet; drop --daily or --ghost");
  if (!o.dailyDate.empty() && !o.replayPath.empty()) return fail("--replay plays the recorded climb; drop --daily");
  if (o.noContinue && !o.bot) return fail("--no-continue is an option of the bot; add --bot");
  if (o.botLoseAt >= 0 && !o.bot) return fail("--bot-lose-at is an option of the bot; add --bot");
  if (o.traceObjects && o.tracePath.empty()) return fail("--trace-objects adds to a trace; add --trace FILE");
  if (!o.screenshotPath.empty() && o.frames <= 0) o.frames = 120;
  return o;
}

}  // namespace updraft
