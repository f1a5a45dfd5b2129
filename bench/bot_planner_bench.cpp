// The bot's planner on scenes it met in the real game: the time one frame's
// plan costs and the heap allocations it makes once warmed up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/bot.h"
#include "app/bot_planner.h"
#include "bench/counting_allocator.h"
#include "content/game_content.h"
#include "engine/core/world.h"

namespace updraft {
namespace {

/// Scenes the bot saw over a few minutes of play, one every half second.
const std::vector<BotScene>& RecordedScenes() {
  static const std::vector<BotScene> scenes = [] {
    std::vector<BotScene> out;
    auto dir = std::filesystem::temp_directory_path() / "updraft-bench-planner";
    std::filesystem::remove_all(dir);
    {
      World world(WorldSettings{.seeded = true, .seed = 5, .dataDirectory = dir.string()});
      RegisterGameScenes(world);
      world.LoadSceneNow(kFirstScene);
      InstallBot(world, {.takeContinue = false});
      for (int f = 0; f < 60 * 240; ++f) {
        world.Frame(1.0f / 60.0f);
        if (f % 30 == 0)
          if (const BotScene* s = BotLastScene(world)) out.push_back(*s);
      }
    }
    std::filesystem::remove_all(dir);
    return out;
  }();
  return scenes;
}

void BM_PlanOneFrame(benchmark::State& state) {
  const std::vector<BotScene>& scenes = RecordedScenes();
  BotPlanner planner;
  for (const BotScene& s : scenes) planner.Plan(s);  // warm-up
  std::size_t i = 0;
  long allocations = 0, plans = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    const BotScene& s = scenes[i++ % scenes.size()];
    const long before = bench::allocations.load();
    benchmark::DoNotOptimize(planner.Plan(s));
    allocations += bench::allocations.load() - before;
    objects += s.surfaces.size() + s.hazards.size() + s.powerUps.size();
    ++plans;
  }
  state.counters["allocs_per_plan"] = static_cast<double>(allocations) / static_cast<double>(plans ? plans : 1);
  state.counters["objects_in_view"] = static_cast<double>(objects) / static_cast<double>(plans ? plans : 1);
  state.counters["scenes"] = static_cast<double>(scenes.size());
}
BENCHMARK(BM_PlanOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
