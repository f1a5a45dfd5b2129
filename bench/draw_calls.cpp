// Draw calls per frame of the windowed game, as GL receives them: the bot
// plays from the menu (so its frames count too) through the level, and
// every glDraw* the backend issues is counted on its way to the driver
// (tests/support/gl_draw_counter.h). Needs a GL context: a display (run
// under xvfb-run) or SDL_VIDEODRIVER=offscreen.
//
//   bench_draw_calls [--json FILE] [--frames N]
//
// Writes {"value": <most draws in a frame>, "note": ...} for bench_budgets.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/bot/bot.h"
#include "content/game_content.h"
#include "engine/app/desktop.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "tests/support/gl_draw_counter.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Reads the GL's count at each frame's start: what the frame before issued.
class DrawSampler : public System {
 public:
  int order() const override { return -1000; }
  void EarlyFrame(World& world) override {
    gl_count::Install();  // the context is current by now
    const gl_count::Counts now = gl_count::Current();
    if (frames_++ > 0) {
      glDraws.push_back(now.draws - last_.draws);
      if (RenderSystem* r = world.GetSystem<RenderSystem>()) ownCount.push_back(r->stats().drawCalls);
      long& most = mostByScene[lastScene_];
      most = std::max(most, glDraws.back());
    }
    last_ = now;
    lastScene_ = world.activeSceneName();
  }
  std::vector<long> glDraws;
  std::vector<long> ownCount;  // the render system's own bookkeeping, for comparison
  std::map<std::string, long> mostByScene;

 private:
  gl_count::Counts last_;
  std::string lastScene_;
  int frames_ = 0;
};

long Median(std::vector<long> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

int main(int argc, char** argv) {
  using namespace updraft;
  std::string json;
  int frames = 2400;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--json") json = argv[i + 1];
    else if (a == "--frames") frames = std::stoi(argv[i + 1]);
  }
  Log::SetMinimumLevel(LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("updraft-bench-draws-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int status = 0;
  std::vector<long> draws, own;
  std::string scenes;
  {
    World world(WorldSettings{.seeded = true, .seed = 11, .dataDirectory = dir.string()});
    RegisterGameScenes(world);
    auto& sampler = world.AddSystem<FILE_LOCAL::DrawSampler>();
    world.LoadSceneNow(kFirstScene);
    InstallBot(world);
    DesktopOptions options;
    options.frames = frames;
    options.width = 720;
    options.height = 1280;
    status = RunDesktop(world, options);
    draws = sampler.glDraws;
    own = sampler.ownCount;
    for (const auto& [name, most] : sampler.mostByScene)
      scenes += (scenes.empty() ? "" : ", ") + name + " " + std::to_string(most);
  }
  std::filesystem::remove_all(dir);
  if (status != 0 || draws.empty()) {
    std::fprintf(stderr, "bench_draw_calls: the windowed run failed\n");
    return 1;
  }
  const long most = *std::max_element(draws.begin(), draws.end());
  const long ownMost = own.empty() ? 0 : *std::max_element(own.begin(), own.end());
  std::printf("GL draw calls over %zu frames: most %ld (%s), median %ld; the render system counted at most %ld\n",
              draws.size(), most, scenes.c_str(), FILE_LOCAL::Median(draws), ownMost);
  if (!json.empty()) {
    std::ofstream out(json);
    out << "{\"value\": " << most << ", \"note\": \"most by scene: " << scenes << "; median "
        << FILE_LOCAL::Median(draws) << " over " << draws.size() << " frames; the render system counted at most "
        << ownMost << "\"}\n";
  }
  return 0;
}
