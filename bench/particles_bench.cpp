// Steady-state cost of simulating and drawing particle systems. The allocation
// counter checks that a frame of simulation allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/counting_allocator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Times Simulate alone on one system. The benchmark argument sets both the pool's cap and the
// emission rate, so each size runs close to full.
void BM_ParticleSimulate(benchmark::State& state) {
  World world(WorldSettings{.seeded = true, .seed = 1, .dataDirectory = ""});
  GameObject& object = world.CreateGameObject("Trail");
  // Declared outside the build scope because the system is configured inside it and stepped after
  // it has closed.
  ParticleSystem* system;
  {
    World::BuildScope build(world);  // configure before Awake sizes the pool
    system = &object.AddComponent<ParticleSystem>();
    system->main.maxParticles = static_cast<int>(state.range(0));
    system->main.startLifetime = 1;
    system->main.gravityModifier = 1;
    // With a lifetime of 1 s, the rate equals the expected live count: at 1000, 1000 births a
    // second times 1 s gives about 1000 particles, the cap set above.
    system->emission.rateOverTime = static_cast<float>(state.range(0));
    system->colorOverLifetime.enabled = true;
  }
  ParticleSystem& ps = *system;
  // 120 steps of 1/60 s make 2 s, twice the lifetime, so deaths already balance births when timing
  // starts.
  for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60.0f);  // reach steady state
  // Read after the warm-up, so allocations made by set-up stay out of the difference.
  long before = bench::allocations.load();
  for (auto _ : state) {
    ps.Simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(ps.particleCount());
  }
  state.counters["particles"] = ps.particleCount();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleSimulate)->Arg(100)->Arg(1000)->Arg(10000);

// Times whole world frames instead of bare Simulate calls. Eight systems at 200 births a second
// and 1 s of life ask for about 1600 live particles together.
void BM_ParticleFrames(benchmark::State& state) {
  World world(WorldSettings{.seeded = true, .seed = 1, .dataDirectory = ""});
  {
    World::BuildScope build(world);
    for (int i = 0; i < 8; ++i) {
      ParticleSystem& ps = world.CreateGameObject("Trail").AddComponent<ParticleSystem>();
      ps.main.startLifetime = 1;
      ps.emission.rateOverTime = 200;
    }
  }
  world.RunFrames(120);
  long before = bench::allocations.load();
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleFrames);

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
