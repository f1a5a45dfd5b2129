// One whole frame of the real game scene, headless, with the bot climbing:
// the time a frame costs and the heap allocations it makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/bot.h"
#include "content/game_content.h"
#include "engine/core/world.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The counting allocator pairs malloc with free; GCC cannot see that the
// replaced operator new is the malloc one and warns at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
  long before = allocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(world.objects().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
