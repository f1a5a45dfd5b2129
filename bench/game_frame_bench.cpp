// One whole frame of the real game scene, headless, with the bot climbing:
// the time a frame costs and the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/bot/bot.h"
#include "bench/counting_allocator.h"
#include "content/game_content.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void BM_GameFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "updraft-bench-game";
  std::filesystem::remove_all(dir);
  World world(WorldSettings{.seeded = true, .seed = 11, .dataDirectory = dir.string()});
  RegisterGameScenes(world);
  world.LoadSceneNow("LevelVertical");
  InstallBot(world);
  world.RunFrames(120);  // the pools are full and the climb is under way
  // Scene loads (the bot plays again after a loss) build a whole scene; they
  // are counted apart from the frames of play.
  long inPlay = 0;
  long playFrames = 0;
  long framesThatAllocate = 0;
  int loads = 0;
  int sinceLoad = 1000;
  for (auto _ : state) {
    const long before = bench::allocations.load();
    const int scene = world.activeSceneId();
    world.Frame(1.0f / 60.0f);
    // The frame of a load and the next (whose starts fill the new pools) build the scene.
    if (world.activeSceneId() != scene) {
      ++loads;
      sinceLoad = 0;
      continue;
    }
    if (++sinceLoad < 2) continue;
    const long made = bench::allocations.load() - before;
    inPlay += made;
    framesThatAllocate += made > 0;
    ++playFrames;
  }
  state.counters["frames_that_allocate"] = static_cast<double>(framesThatAllocate);
  state.counters["allocs_per_play_frame"] = static_cast<double>(inPlay) / static_cast<double>(playFrames ? playFrames : 1);
  state.counters["scene_loads"] = loads;
  state.counters["objects"] = static_cast<double>(world.objects().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
