#include "app/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/game_content.h"
#include "engine/app/headless.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace updraft {
namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  bool seeded = false;
  std::uint32_t seed = 0;
  std::string dataDir;
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: updraft [options]\n"
               "  --headless        run without a window, GPU or sound card\n"
               "  --frames N        stop after N frames (1/60 s each when headless)\n"
               "  --seed N          seed the random generator (replays, tests)\n"
               "  --data-dir DIR    keep saves and preferences in DIR\n"
               "  --help            show this help\n");
}

bool ParseInt(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "updraft: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    long n = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (!ParseInt(value("--frames"), 0, 100000000, n)) {
        std::fprintf(stderr, "updraft: --frames needs a whole number of frames\n");
        return 2;
      }
      options.frames = static_cast<int>(n);
    } else if (arg == "--seed") {
      if (!ParseInt(value("--seed"), 0, 4294967295L, n)) {
        std::fprintf(stderr, "updraft: --seed needs a number from 0 to 4294967295\n");
        return 2;
      }
      options.seeded = true;
      options.seed = static_cast<std::uint32_t>(n);
    } else if (arg == "--data-dir") {
      options.dataDir = value("--data-dir");
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "updraft: unknown option %s\n", arg.c_str());
      PrintUsage(stderr);
      return 2;
    }
  }

  WorldSettings settings;
  settings.seeded = options.seeded;
  settings.seed = options.seed;
  settings.dataDirectory = options.dataDir;
  World world(settings);
  RegisterGameScenes(world);
  world.LoadSceneNow(kFirstScene);
  int frames = options.frames < 0 ? 600 : options.frames;
  RunHeadless(world, frames);
  std::printf("frames=%d scene=%s\n", world.time().frameCount(), world.activeSceneName().c_str());
  return 0;
}

}  // namespace updraft
