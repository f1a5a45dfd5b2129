// The bot's planner on scenes it met in the real game, frame after frame as
// it plans them in play (what one frame learns the next may use): the time
// one frame's plan costs and the heap allocations it makes once warmed up.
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

/// The shipped game's model, and every scene the bot planned over four
/// minutes of play, in order; a new life starts a new stretch.
struct Recorded {
  BotModel model;
  std::vector<BotScene> scenes;
  /// Where each stretch of consecutive frames begins.
  std::vector<std::size_t> stretches;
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
      long long plans = 0;
      std::size_t lives = 0;
      bool planning = false;
      for (int f = 0; f < 60 * 240; ++f) {
        world.Frame(1.0f / 60.0f);
        const BotScene* s = BotLastScene(world);
        // Only the frames the bot planned (not a menu, not a death).
        const bool planned = s && BotPlansMade(world) != plans;
        plans = BotPlansMade(world);
        const std::size_t nowLives = BotRuns(world)->size();
        if (planned && (!planning || nowLives != lives)) out.stretches.push_back(out.scenes.size());
        planning = planned;
        lives = nowLives;
        if (planned) out.scenes.push_back(*s);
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
  const std::vector<std::size_t>& stretches = RecordedScenes().stretches;
  BotPlanner planner(RecordedScenes().model);
  std::size_t stretch = 0;
  // A new stretch is a new life: nothing carries over from the last frame planned.
  auto next = [&](std::size_t i) {
    const std::size_t k = i % scenes.size();
    if (k == 0) stretch = 0;
    if (stretch < stretches.size() && stretches[stretch] == k) {
      planner.Reset();
      ++stretch;
    }
    return k;
  };
  for (std::size_t i = 0; i < scenes.size(); ++i) planner.Plan(scenes[next(i)]);  // warm-up
  std::size_t i = 0;
  long allocations = 0, plans = 0;
  std::size_t objects = 0;
  double slowest = 0;
  for (auto _ : state) {
    const BotScene& s = scenes[next(i++)];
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
