// The bot's planner on scenes it met in the real game: the time one frame's
// plan costs and the heap allocations it makes once warmed up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/bot/bot.h"
#include "app/bot/bot_planner.h"
#include "bench/counting_allocator.h"
#include "content/game_content.h"
#include "content/game_tuning.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

/// The shipped game's model, and scenes the bot saw over a few minutes of
/// play, one every half second.
struct Recorded {
  BotModel model;
  std::vector<BotScene> scenes;
};

const Recorded& RecordedScenes() {
  static const Recorded recorded = [] {
    Recorded out;
    auto dir = std::filesystem::temp_directory_path() / "updraft-bench-planner";
    std::filesystem::remove_all(dir);
    {
      World world(WorldSettings{.seeded = true, .seed = 5, .dataDirectory = dir.string()});
      RegisterGameScenes(world);
      world.LoadSceneNow(kFirstScene);
      InstallBot(world, {.takeContinue = false});
      out.model = BotModel::From(*GameTuning::Of(world), world.time().fixedDeltaTime());
      for (int f = 0; f < 60 * 240; ++f) {
        world.Frame(1.0f / 60.0f);
        if (f % 30 == 0)
          if (const BotScene* s = BotLastScene(world)) out.scenes.push_back(*s);
      }
    }
    std::filesystem::remove_all(dir);
    return out;
  }();
  return recorded;
}

/// This thread's CPU time: a busy machine's preemptions stay out of the slowest plan.
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void BM_PlanOneFrame(benchmark::State& state) {
  const std::vector<BotScene>& scenes = RecordedScenes().scenes;
  BotPlanner planner(RecordedScenes().model);
  for (const BotScene& s : scenes) planner.Plan(s);  // warm-up
  std::size_t i = 0;
  long allocations = 0, plans = 0;
  std::size_t objects = 0;
  double slowest = 0;
  for (auto _ : state) {
    const BotScene& s = scenes[i++ % scenes.size()];
    const long before = bench::allocations.load();
    const double start = ThreadMicros();
    benchmark::DoNotOptimize(planner.Plan(s));
    // The frames where no move of one steering survives try the detours too.
    slowest = std::max(slowest, ThreadMicros() - start);
    allocations += bench::allocations.load() - before;
    objects += s.surfaces.size() + s.hazards.size() + s.powerUps.size();
    ++plans;
  }
  state.counters["allocs_per_plan"] = static_cast<double>(allocations) / static_cast<double>(plans ? plans : 1);
  state.counters["objects_in_view"] = static_cast<double>(objects) / static_cast<double>(plans ? plans : 1);
  state.counters["scenes"] = static_cast<double>(scenes.size());
  state.counters["slowest_plan_cpu_us"] = slowest;
}
BENCHMARK(BM_PlanOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
