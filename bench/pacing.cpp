// Frame pacing of the windowed game at its 60 fps target while every core is
// kept busy by spinning threads: the intervals between frame starts, as the
// frame loop produces them. Needs a display (run under xvfb-run).
//
//   bench_pacing [--json FILE] [--frames N] [--busy THREADS]
//
// Writes {"value": <1st percentile in ms>, "note": ...} for bench_budgets.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/bot/bot.h"
#include "content/game_content.h"
#include "engine/app/desktop.h"
#include "engine/core/log.h"
#include "engine/core/system.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using Clock = std::chrono::steady_clock;

// Notes when each frame starts; the first frames (window set-up, scene build) are left out.
class FrameClock : public System {
 public:
  int order() const override { return -1000; }
  void EarlyFrame(World&) override {
    const auto now = Clock::now();
    if (frames_++ > 30) intervals.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }
  std::vector<double> intervals;

 private:
  Clock::time_point last_;
  int frames_ = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

int main(int argc, char** argv) {
  using namespace updraft;
  std::string json;
  int frames = 900;
  // Half the cores spin, as when others build on the same machine.
  // Half the cores this process may run on (taskset narrows them, as on a smaller machine).
  unsigned cores = std::thread::hardware_concurrency();
  if (cpu_set_t set; sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
  int busy = static_cast<int>(std::max(1u, (cores + 1) / 2));
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--json") json = argv[i + 1];
    else if (a == "--frames") frames = std::stoi(argv[i + 1]);
    else if (a == "--busy") busy = std::stoi(argv[i + 1]);
  }
  Log::SetMinimumLevel(LogLevel::Error);
  const auto dir = std::filesystem::temp_directory_path() / ("updraft-bench-pacing-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);

  std::atomic<bool> stop{false};
  std::vector<std::thread> spinners;
  for (int i = 0; i < busy; ++i)
    spinners.emplace_back([&stop] {
      volatile unsigned long x = 0;
      while (!stop.load(std::memory_order_relaxed)) x = x + 1;
    });

  int status = 0;
  std::vector<double> intervals;
  {
    World world(WorldSettings{.seeded = true, .seed = 11, .dataDirectory = dir.string()});
    RegisterGameScenes(world);
    FILE_LOCAL::FrameClock& clock = world.AddSystem<FILE_LOCAL::FrameClock>();
    world.LoadSceneNow("LevelVertical");
    InstallBot(world);
    // As the game's frame-rate settings leave them once the menu has run.
    world.device().targetFrameRate = 60;
    world.device().vSyncCount = 0;
    DesktopOptions options;
    options.frames = frames;
    status = RunDesktop(world, options);
    intervals = clock.intervals;
  }
  stop = true;
  for (auto& t : spinners) t.join();
  std::filesystem::remove_all(dir);
  if (status != 0 || intervals.empty()) {
    std::fprintf(stderr, "bench_pacing: the windowed run failed\n");
    return 1;
  }
  const double p1 = FILE_LOCAL::Percentile(intervals, 0.01), p50 = FILE_LOCAL::Percentile(intervals, 0.5), p99 = FILE_LOCAL::Percentile(intervals, 0.99);
  std::printf("frame intervals over %zu frames with %d busy threads: 1st %.2f ms, median %.2f ms, 99th %.2f ms\n",
              intervals.size(), busy, p1, p50, p99);
  if (!json.empty()) {
    std::ofstream out(json);
    char note[160];
    std::snprintf(note, sizeof note, "median %.2f ms, 99th %.2f ms, %zu frames, %d busy threads", p50, p99,
                  intervals.size(), busy);
    out << "{\"value\": " << p1 << ", \"note\": \"" << note << "\"}\n";
  }
  return 0;
}
