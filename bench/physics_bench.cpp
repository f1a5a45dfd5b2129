// Cost of the physics step with a level's worth of bodies, and of the queries
// the walking controllers run every step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace {
namespace FILE_LOCAL {

using namespace updraft;

// Rows of static and one-way platforms with dynamic balls bouncing on them.
void BuildLevel(World& world, int balls) {
  // 40 rows of 3 make 120 platforms, centred at x -4, 0 and 4, with y running from 0 to 117.
  for (int row = 0; row < 40; ++row)
    for (int col = 0; col < 3; ++col) {
      GameObject& p = world.CreateGameObject("Platform");
      p.transform().SetPosition({col * 4.0f - 4.0f, row * 3.0f, 0});
      auto& box = p.AddComponent<BoxCollider2D>();
      box.size = {2.5f, 0.4f};
      // Even rows are solid and odd rows one-way, so both kinds of contact come up as balls fall.
      box.oneWayPlatform = (row % 2) == 1;
    }
  for (int i = 0; i < balls; ++i) {
    GameObject& b = world.CreateGameObject("Ball");
    // Nine balls to a row: ball 10 starts at x 1 * 1.1 - 5 = -3.9 and y 2 + 1 * 1.3 = 3.3. Both
    // spacings exceed the 0.8 diameter, so no two balls start overlapping.
    b.transform().SetPosition({(i % 9) * 1.1f - 5.0f, 2.0f + (i / 9) * 1.3f, 0});
    b.AddComponent<Rigidbody2D>();
    auto& c = b.AddComponent<CircleCollider2D>();
    c.radius = 0.4f;
    c.bounciness = 0.6f;
  }
}

void BM_PhysicsFrame(benchmark::State& state) {
  World world;
  BuildLevel(world, static_cast<int>(state.range(0)));
  // Keeps the first frames after building the level out of the timed loop.
  world.RunFrames(10);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsFrame)->Arg(20)->Arg(100)->Arg(300);

void BM_OverlapCircleAll(benchmark::State& state) {
  World world;
  BuildLevel(world, 100);
  world.RunFrames(10);
  Physics2D& physics = Physics2D::Of(world);
  std::vector<Collider2D*> found;
  // Reserved once outside the loop, so up to 32 results fit without the vector growing while
  // timed.
  found.reserve(32);
  // The point (0, 6) is the centre of the middle platform in row 2, so the circle lies on a solid
  // box instead of in empty space.
  for (auto _ : state) benchmark::DoNotOptimize(physics.OverlapCircleAll({0, 6}, 0.2f, Physics2D::kAllLayers, found));
}
BENCHMARK(BM_OverlapCircleAll);

void BM_BodyCast(benchmark::State& state) {
  World world;
  // No balls, so the cast meets only platforms that stay put and each iteration does the same
  // work.
  BuildLevel(world, 0);
  GameObject& mover = world.CreateGameObject("Mover");
  // Starts between the rows at y 6 and y 9; the 5-unit cast down ends at 2.5 and so passes the
  // platforms at 6 and 3.
  mover.transform().SetPosition({0, 7.5f, 0});
  auto& rb = mover.AddComponent<Rigidbody2D>();
  // Kinematic, so gravity does not pull the mover off its starting height between set-up and the
  // casts.
  rb.bodyType = RigidbodyType2D::Kinematic;
  mover.AddComponent<BoxCollider2D>();
  world.RunFrames(2);
  ContactFilter2D filter;
  std::vector<RaycastHit2D> hits;
  hits.reserve(16);
  for (auto _ : state) benchmark::DoNotOptimize(rb.Cast({0, -1}, filter, hits, 5.0f));
}
BENCHMARK(BM_BodyCast);

}  // namespace FILE_LOCAL
}  // namespace

BENCHMARK_MAIN();
