// Frame pacing of the windowed game at its 60 fps target on a small, busy
// machine: the process keeps to 2 of the cores it may use (as a 2-core
// phone or CI machine) while 6 threads spin on them, and the intervals
// between frame starts are taken as the frame loop produces them. Needs a
// display (run under xvfb-run).
//
//   bench_pacing [--json FILE] [--frames N] [--busy THREADS] [--cores N]
//                [--width PIXELS --height PIXELS]
//
// The window is the game's default size unless given: other sizes show how
// the software renderer's cost follows the pixels drawn.
//
// Writes {"median": ms, "p99": ms, "missedPercent": %, "note": ...} for
// bench_budgets. A deadline is missed when no frame started at it: an
// interval of k periods (rounded) misses k - 1.
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

// Busy time of each core (user, nice, system, irq, softirq, steal) so far,
// from /proc/stat; empty where it cannot be read.
std::vector<long long> BusyTicks() {
  std::vector<long long> busy(CPU_SETSIZE, -1);
  std::ifstream in("/proc/stat");
  std::string name;
  while (in >> name) {
    long long v[8] = {};
    for (long long& x : v) in >> x;
    in.ignore(1 << 12, '\n');
    if (name.size() > 3 && name.compare(0, 3, "cpu") == 0) {
      const int cpu = std::atoi(name.c_str() + 3);
      if (cpu >= 0 && cpu < CPU_SETSIZE) busy[cpu] = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
    }
  }
  return busy;
}

// Keeps this process (and the threads it starts later) to `n` of the cores
// it may run on: on a shared machine the ones least busy over a quarter of
// a second, so the figure is of the game against its own six threads more
// than against whatever else runs. Returns how many it kept and which.
int KeepToCores(int n, std::string& which) {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return static_cast<int>(std::thread::hardware_concurrency());
  const std::vector<long long> before = BusyTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  const std::vector<long long> after = BusyTicks();
  std::vector<std::pair<long long, int>> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed))
      cores.push_back({before[cpu] < 0 || after[cpu] < 0 ? 0 : after[cpu] - before[cpu], cpu});
  std::stable_sort(cores.begin(), cores.end());
  cpu_set_t kept;
  CPU_ZERO(&kept);
  int count = 0;
  for (const auto& [busy, cpu] : cores) {
    if (count == n) break;
    CPU_SET(cpu, &kept);
    which += (count++ ? "," : "") + std::to_string(cpu);
  }
  if (count == 0 || sched_setaffinity(0, sizeof kept, &kept) != 0) return CPU_COUNT(&allowed);
  return count;
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

int main(int argc, char** argv) {
  using namespace updraft;
  std::string json;
  int frames = 1800, busy = 6, cores = 2, width = 0, height = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--json") json = argv[i + 1];
    else if (a == "--frames") frames = std::stoi(argv[i + 1]);
    else if (a == "--busy") busy = std::stoi(argv[i + 1]);
    else if (a == "--cores") cores = std::stoi(argv[i + 1]);
    else if (a == "--width") width = std::stoi(argv[i + 1]);
    else if (a == "--height") height = std::stoi(argv[i + 1]);
  }
  std::string coreList;
  cores = FILE_LOCAL::KeepToCores(cores, coreList);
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
    if (width > 0) options.width = width;
    if (height > 0) options.height = height;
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
  const double period = 1000.0 / 60.0;
  long missed = 0;
  for (double ms : intervals) missed += std::max(0L, std::lround(ms / period) - 1);
  const double missedPercent = 100.0 * static_cast<double>(missed) / static_cast<double>(missed + intervals.size());
  const double p50 = FILE_LOCAL::Percentile(intervals, 0.5), p99 = FILE_LOCAL::Percentile(intervals, 0.99);
  std::printf("frame intervals over %zu frames on %d cores (%s) with %d busy threads: median %.2f ms, 99th %.2f ms, "
              "%ld deadlines missed (%.2f %%)\n",
              intervals.size(), cores, coreList.c_str(), busy, p50, p99, missed, missedPercent);
  if (!json.empty()) {
    std::ofstream out(json);
    char note[160];
    std::snprintf(note, sizeof note, "%zu frames on %d cores (%s) with %d busy threads; %ld deadlines missed",
                  intervals.size(), cores, coreList.c_str(), busy, missed);
    out << "{\"median\": " << p50 << ", \"p99\": " << p99 << ", \"missedPercent\": " << missedPercent
        << ", \"note\": \"" << note << "\"}\n";
  }
  return 0;
}
