// Render-system CPU cost (headless batching of many sprites) and, with a GL
// context (SDL_VIDEODRIVER=offscreen or a display), the frame pacing of the
// desktop loop at 60 fps with vertical sync off.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app/desktop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void AddScene(World& world, int sprites) {
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().orthographicSize = 8;
  auto sprite = Sprite::FromTexture(std::make_shared<Texture>(32, 32), 32);
  for (int i = 0; i < sprites; ++i) {
    GameObject& o = world.CreateGameObject("S");
    o.transform().SetPosition({(i % 9) - 4.0f, (i / 9) % 16 - 8.0f, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = i % 4;
  }
}

void BM_HeadlessFrame(benchmark::State& state) {
  World world;
  AddScene(world, static_cast<int>(state.range(0)));
  world.RunFrames(2);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["drawCalls"] = RenderSystem::Of(world).stats().drawCalls;
}
BENCHMARK(BM_HeadlessFrame)->Arg(200)->Arg(2000);

// Reports the achieved frame rate; it should sit near 60.
void BM_DesktopPacing60(benchmark::State& state) {
  for (auto _ : state) {
    World world;
    AddScene(world, 200);
    world.device().targetFrameRate = 60;
    world.device().vSyncCount = 0;
    DesktopOptions options;
    options.hidden = true;
    options.frames = 120;
    const auto start = std::chrono::steady_clock::now();
    if (RunDesktop(world, options) != 0) {
      state.SkipWithError("no GL context");
      return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = 120 / seconds;
  }
}
BENCHMARK(BM_DesktopPacing60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

BENCHMARK_MAIN();
