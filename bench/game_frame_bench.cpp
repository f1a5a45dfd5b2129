// One whole frame of the real game scene, headless, with the bot climbing:
// the time a frame costs and the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/bot.h"
#include "bench/counting_allocator.h"
#include "content/game_content.h"
#include "engine/core/world.h"

namespace updraft {
namespace {

void BM_GameFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "updraft-bench-game";
  std::filesystem::remove_all(dir);
  World world(WorldSettings{.seeded = true, .seed = 11, .dataDirectory = dir.string()});
  RegisterGameScenes(world);
  world.LoadSceneNow("LevelVertical");
  InstallBot(world);
  world.RunFrames(120);  // the pools are full and the climb is under way
  long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(world.objects().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
