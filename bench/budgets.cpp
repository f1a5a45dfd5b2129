// The figures behind ./dev.sh bench. Each budget is a ratio of two runs made
// side by side in this process (interleaved, so a busy machine slows both
// alike), which keeps it meaningful on any machine. Prints a table with PASS
// or FAIL per budget and writes the figures as JSON.
//
//   bench_budgets [--json FILE] [--pacing FILE] [--draws FILE] [--web FILE] [--quick]
//   bench_budgets --physics-only | --pooled-only | --where-allocations   (for profiling)
//
// --pacing, --draws and --web name the JSON results of the windowed runs
// (bench_pacing, bench_draw_calls) and of the browser measurement
// (tests/web/fps.js, which writes bench/web_fps.json in the browser build);
// a missing file is reported as NOT MEASURED, which is no pass. Every row
// says in one line how its figure is measured.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/bot/bot.h"
#include "app/replay.h"
#include "content/game_content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_system.h"
#include "game/level/object_pooler_ctrl.h"
#include "tools/allocations/counting_heap.h"
#include "tools/allocations/whole_session.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Takes the samples by value, since the sort must not reorder the caller's vector. Interpolates
// linearly between the two nearest ranks: for {10, 20, 30, 40} and p = 0.5, `at` is 1.5, so the
// result lies halfway between 20 and 30, at 25. No samples give 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = p * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
  // At p = 1, or with a single sample, `lo` is already the last index; the clamp keeps `hi` inside
  // the vector.
  const auto hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}
double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

struct Figure {
  Figure() = default;
  Figure(std::string k, std::string l, double v, std::string u)
      : key(std::move(k)), label(std::move(l)), value(v), unit(std::move(u)) {}
  std::string key;
  std::string label;
  double value = 0;
  std::string unit;
  bool measured = true;
  bool hasBudget = false;
  bool atMost = true;  // the budget is an upper bound (else a lower one)
  double budget = 0;
  double within = 0;  // above 0: the budget is budget +- within
  std::string method;  // how the figure is measured, in a line
  std::string note;
  bool Pass() const {
    if (!hasBudget) return true;
    if (!measured) return false;
    if (within > 0) return std::fabs(value - budget) <= within;
    return atMost ? value <= budget : value >= budget;
  }
};

Figure Budget(Figure f, bool atMost, double budget, std::string method) {
  f.hasBudget = true;
  f.atMost = atMost;
  f.budget = budget;
  f.method = std::move(method);
  return f;
}

// A scratch data directory per world, removed at the end.
struct ScratchDir {
  std::filesystem::path path;
  // The process id keeps two benchmark processes apart, and `name` keeps worlds of one process
  // apart. Leftovers under the same path are cleared first, so a world does not start from earlier
  // saved data.
  explicit ScratchDir(const std::string& name) {
    path = std::filesystem::temp_directory_path() / ("updraft-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

// Runs that keep the default seed share it, which is what makes the frames of separate worlds
// comparable.
WorldSettings Settings(const ScratchDir& dir, std::uint32_t seed = 11) {
  return WorldSettings{.seeded = true, .seed = seed, .dataDirectory = dir.path.string()};
}

// ---- 1. physics step against plain Box2D ----------------------------------------------------

// A world both sides build alike: `moving` bodies bouncing in a walled box,
// and `parked` ones built and then taken out of the simulation, as the
// game's pools leave theirs.
struct PhysicsScene {
  int moving = 1000;
  int parked = 0;
  float halfWidth = 48, height = 40;
  int stepsPerRound = 30;
};

// Deterministic placements and velocities shared by both worlds.
struct BodySpec {
  float x, y, vx, vy;
  bool circle, trigger, deep, parked;
};
std::vector<BodySpec> BodySpecs(const PhysicsScene& scene) {
  std::vector<BodySpec> specs;
  std::uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  const int perRow = std::max(1, static_cast<int>((2 * scene.halfWidth - 2) / 1.9f));
  for (int i = 0; i < scene.moving + scene.parked; ++i) {
    BodySpec b;
    b.parked = i >= scene.moving;
    const int at = b.parked ? 0 : i;  // parked ones wait together, as under a pool
    b.x = -scene.halfWidth + 1.5f + static_cast<float>(at % perRow) * 1.9f;
    b.y = 1.5f + static_cast<float>(at / perRow) * 1.9f - (b.parked ? 50.0f : 0.0f);
    b.vx = (next() - 0.5f) * 8;
    b.vy = (next() - 0.5f) * 8;
    b.circle = i % 2 == 0;
    b.trigger = i % 10 == 3;
    b.deep = i % 3 == 0;  // collider two levels below its body, as the game's pooled objects
    specs.push_back(b);
  }
  return specs;
}

struct Wall {
  float x, y, w, h;
};
std::vector<Wall> Walls(const PhysicsScene& scene) {
  const float hw = scene.halfWidth, h = scene.height;
  return {{0, -0.5f, 2 * hw, 1}, {0, h + 0.5f, 2 * hw, 1}, {-hw - 0.5f, h / 2, 1, h}, {hw + 0.5f, h / 2, 1, h}};
}

void EngineWalls(World& world, const PhysicsScene& scene) {
  for (const Wall& w : Walls(scene)) {
    GameObject& o = world.CreateGameObject("Wall");
    o.transform().SetPosition({w.x, w.y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {w.w, w.h};
    box.friction = 0;
  }
}

class TriggerCounter : public Behaviour {
 public:
  // Not owned; it must be set before the first trigger event and outlive the world, because the
  // callback dereferences it unchecked.
  int* count = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { ++*count; }
};

std::vector<Rigidbody2D*> BuildEngineBodies(World& world, const PhysicsScene& scene, int& triggers) {
  EngineWalls(world, scene);
  std::vector<GameObject*> roots, parked;
  const std::vector<BodySpec> specs = BodySpecs(scene);
  for (const BodySpec& b : specs) {
    GameObject& root = world.CreateGameObject("Body");
    root.transform().SetPosition({b.x, b.y, 0});
    auto& rb = root.AddComponent<Rigidbody2D>();
    rb.gravityScale = 0;
    rb.angularDrag = 0;
    GameObject* shape = &root;
    if (b.deep) {
      GameObject& mid = world.CreateGameObject("Mid", &root);
      shape = &world.CreateGameObject("Shape", &mid);
    }
    Collider2D* c = nullptr;
    if (b.circle) {
      auto& circle = shape->AddComponent<CircleCollider2D>();
      circle.radius = 0.4f;
      c = &circle;
    } else {
      auto& box = shape->AddComponent<BoxCollider2D>();
      box.size = {0.7f, 0.7f};
      c = &box;
    }
    c->friction = 0;
    c->bounciness = 1;
    c->isTrigger = b.trigger;
    if (b.trigger) shape->AddComponent<TriggerCounter>().count = &triggers;
    roots.push_back(&root);
    if (b.parked) parked.push_back(&root);
  }
  Physics2D::Of(world).BuildPending();
  for (GameObject* o : parked) o->SetActive(false);
  world.Frame(1.0f / 60.0f);
  std::vector<Rigidbody2D*> moving;
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (!specs[i].parked) {
      moving.push_back(roots[i]->GetComponent<Rigidbody2D>());
      moving.back()->SetVelocity({specs[i].vx, specs[i].vy});
    }
  return moving;
}

// Only records the fixture pairs during the step; RawWorld::Step looks at them afterwards.
class RawContacts : public b2ContactListener {
 public:
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
  void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

// The same world on Box2D alone, made with the calls the engine makes, in
// its order (bodies first, empty; then the walls' static bodies and every
// shape; one settling step), so both worlds move alike to the bit and the
// ratio is what the engine adds, not two simulations drifting apart.
struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};
  RawContacts contacts;
  std::vector<b2Body*> bodies;
  // Last known pose per body, indexed like `bodies`.
  std::vector<float> x, y, angle;
  int triggers = 0;

  explicit RawWorld(const PhysicsScene& scene) {
    world.SetContactListener(&contacts);
    const std::vector<BodySpec> specs = BodySpecs(scene);
    std::vector<b2Body*> all;
    for (const BodySpec& b : specs) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(b.x, b.y);
      def.angularDamping = Rigidbody2D{}.angularDrag;
      def.enabled = false;
      b2Body* body = world.CreateBody(&def);
      body->SetEnabled(true);
      all.push_back(body);
    }
    for (const Wall& w : Walls(scene)) {
      b2BodyDef def;
      def.position.Set(w.x, w.y);
      b2Body* body = world.CreateBody(&def);
      const b2Vec2 corners[4] = {{-w.w / 2, -w.h / 2}, {w.w / 2, -w.h / 2}, {w.w / 2, w.h / 2}, {-w.w / 2, w.h / 2}};
      b2PolygonShape shape;
      shape.Set(corners, 4);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0;
      body->CreateFixture(&fd);
    }
    for (std::size_t i = 0; i < specs.size(); ++i) {
      const BodySpec& b = specs[i];
      b2CircleShape circle;
      circle.m_radius = 0.4f;
      const b2Vec2 corners[4] = {{-0.35f, -0.35f}, {0.35f, -0.35f}, {0.35f, 0.35f}, {-0.35f, 0.35f}};
      b2PolygonShape box;
      box.Set(corners, 4);
      b2FixtureDef fd;
      fd.shape = b.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
      fd.friction = 0;
      fd.restitution = 1;
      fd.density = 1;
      fd.isSensor = b.trigger;
      all[i]->CreateFixture(&fd);
    }
    for (std::size_t i = 0; i < specs.size(); ++i) {
      b2Body* body = all[i];
      if (specs[i].parked) {
        body->SetEnabled(false);
        continue;
      }
      body->SetGravityScale(0);
      body->SetAngularDamping(0);
      bodies.push_back(body);
    }
    world.Step(1.0f / 60.0f, 8, 3);
    for (std::size_t i = 0, k = 0; i < specs.size(); ++i)
      if (!specs[i].parked) bodies[k++]->SetLinearVelocity(b2Vec2(specs[i].vx, specs[i].vy));
    x.resize(bodies.size());
    y.resize(bodies.size());
    angle.resize(bodies.size());
    contacts.begun.reserve(4096);
  }

  // One step with 8 velocity and 3 position iterations, followed by the pose copy and the trigger
  // count.
  void Step() {
    contacts.begun.clear();
    world.Step(1.0f / 60.0f, 8, 3);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const b2Body* b = bodies[i];
      // A sleeping body has not moved, so its stored pose is still right.
      if (!b->IsAwake()) continue;
      x[i] = b->GetPosition().x;
      y[i] = b->GetPosition().y;
      angle[i] = b->GetAngle();
    }
    // The bool adds 0 or 1, so a contact counts once even when both fixtures are sensors.
    for (auto& [a, b] : contacts.begun) triggers += a->IsSensor() || b->IsSensor();
  }
};

struct PhysicsResult {
  double ratio = 0;
  double engineStep = 0, plainStep = 0;  // seconds, medians of the rounds
  bool alike = false;                    // every moving body ended where its twin did
};

PhysicsResult PhysicsRatio(const PhysicsScene& scene, bool quick) {
  World world;
  int engineTriggers = 0;
  std::vector<Rigidbody2D*> moving = BuildEngineBodies(world, scene, engineTriggers);
  Physics2D& physics = Physics2D::Of(world);
  RawWorld raw(scene);
  const int rounds = quick ? 10 : 40, steps = scene.stepsPerRound;
  std::vector<double> ratios, engineSteps, plainSteps;
  for (int r = 0; r < rounds; ++r) {
    // Which side goes first alternates, so neither always meets a cold cache.
    const bool engineFirst = r % 2 == 0;
    double engine = 0, plain = 0;
    for (int side = 0; side < 2; ++side) {
      const auto t0 = Clock::now();
      if ((side == 0) == engineFirst)
        for (int i = 0; i < steps; ++i) physics.PhysicsStep(world, 1.0f / 60.0f);
      else
        for (int i = 0; i < steps; ++i) raw.Step();
      ((side == 0) == engineFirst ? engine : plain) = Seconds(t0, Clock::now());
    }
    if (r > 1) {
      ratios.push_back(engine / plain);
      engineSteps.push_back(engine / steps);
      plainSteps.push_back(plain / steps);
    }
  }
  PhysicsResult out;
  out.ratio = Median(ratios);
  out.engineStep = Median(engineSteps);
  out.plainStep = Median(plainSteps);
  out.alike = moving.size() == raw.bodies.size();
  for (std::size_t i = 0; out.alike && i < moving.size(); ++i) {
    const b2Vec2 p = raw.bodies[i]->GetPosition();
    const Vector3 q = moving[i]->transform().position();
    out.alike = p.x == q.x && p.y == q.y;
  }
  return out;
}

Figure PhysicsFigure(std::string key, std::string label, const PhysicsScene& scene, bool quick, std::string method) {
  const PhysicsResult r = PhysicsRatio(scene, quick);
  Figure f = Budget({std::move(key), std::move(label), r.ratio, "x"}, true, 1.05, std::move(method));
  char note[160];
  std::snprintf(note, sizeof note, "a step %.1f us in the engine, %.1f us in Box2D alone; %s", r.engineStep * 1e6,
                r.plainStep * 1e6,
                r.alike ? "both worlds moved alike to the bit" : "the two worlds moved apart: unlike work compared");
  f.note = note;
  return f;
}

std::vector<Figure> PhysicsRatios(bool quick) {
  Figure crowd = PhysicsFigure("physics_step_ratio", "physics step, engine / plain Box2D, 1,000 bodies", PhysicsScene{},
                               quick,
                               "1,000 bouncing bodies (1 in 10 a trigger, 1 in 3 two levels deep), the same Box2D "
                               "calls on both sides; median of 40 interleaved rounds of 30 steps");
  PhysicsScene game;
  game.moving = 10;  // with the 4 walls, 14 enabled, as in the level
  game.parked = 179;
  game.halfWidth = 5;
  game.height = 12;
  game.stepsPerRound = 600;
  Figure shaped = PhysicsFigure("physics_game_world_ratio", "physics step, engine / plain Box2D, game-shaped", game,
                                quick,
                                "193 bodies as in the level: 14 enabled (4 walls, 10 moving), 179 built then "
                                "parked (pooled); median of 40 interleaved rounds of 600 steps");
  return {crowd, shaped};
}

// ---- 2-3. the game frame ---------------------------------------------------------------------

// Adds copies of the shipped pools' templates until `count` more bodies
// are parked, made as the pools make theirs (ObjectPoolerCtrl::MakeCopies):
// each built active under an active holder, its shapes built, then
// deactivated, which parks its body and shapes. The holder survives scene
// loads. Returns the bodies parked.
int AddPooledObjects(World& world, std::size_t count) {
  ObjectPoolerCtrl* pooler = ObjectPoolerCtrl::Instance;
  if (!pooler || count == 0) return 0;
  std::vector<const Template*> templates;
  for (const auto& pool : pooler->pools)
    for (const Template& t : pool.templates) templates.push_back(&t);
  for (const auto& pool : pooler->levelPools)
    for (const Template& t : pool.templates) templates.push_back(&t);
  if (templates.empty()) return 0;
  GameObject& holder = world.CreateGameObject("BenchPool");
  world.DontDestroyOnLoad(holder);
  Physics2D& physics = Physics2D::Of(world);
  const int before = physics.bodyCount();
  for (std::size_t i = 0; static_cast<std::size_t>(physics.bodyCount() - before) < count; ++i) {
    GameObject& object = world.Instantiate(*templates[i % templates.size()], &holder);
    physics.BuildPending();
    object.SetActive(false);
  }
  return physics.bodyCount() - before;
}

// A game world ready to play in its own data directory. `dir` is declared before `world`: it is
// created first and removed last, after the world that uses it has been destroyed.
struct GameRun {
  ScratchDir dir;
  World world;
  explicit GameRun(const std::string& name, bool bot = true, std::uint32_t seed = 11)
      : dir(name), world(Settings(dir, seed)) {
    RegisterGameScenes(world);
    world.LoadSceneNow("LevelVertical");
    if (bot) InstallBot(world);
  }
};

struct FrameSample {
  double seconds;
  long allocations;
  bool play;  // neither a scene load nor the frame after one
};

struct FrameSampler {
  int sinceLoad = 1000;
  FrameSample Run(World& world) {
    const int scene = world.activeSceneId();
    const long before = CountingHeap::allocations();
    const auto t0 = Clock::now();
    world.Frame(1.0f / 60.0f);
    const auto t1 = Clock::now();
    FrameSample s{Seconds(t0, t1), CountingHeap::allocations() - before, false};
    if (world.activeSceneId() != scene)
      sinceLoad = 0;
    else
      s.play = ++sinceLoad >= 2;
    return s;
  }
};

constexpr int kWarmFrames = 120;

// The bot's touches over the frames the pooled runs play, recorded once: the
// runs replay them, so what they time is the game's frame, not the planner's.
InputScript RecordedPlay(int frames) {
  GameRun run("record");
  ReplayRecorder& recorder = ReplayRecorder::Install(run.world, Replay{});
  run.world.RunFrames(2 + kWarmFrames + frames);
  return recorder.Finish().input;
}

// Where every active object is, as one number: equal for two runs that
// played the same (the order of the objects does not count).
std::uint64_t PlayDigest(World& world) {
  std::uint64_t sum = 0;
  for (const auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    const Vector3 p = o->transform().position();
    std::uint64_t h = 1469598103934665603ull;
    for (float v : {p.x, p.y}) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
    sum += h;
  }
  return sum;
}

struct PooledRun {
  std::vector<double> seconds;
  int parkedBodies = 0;
  std::uint64_t digest = 0;
};

// The game keeps process-wide singletons, so only one game world lives at a
// time: the two pool sizes take turns in fresh worlds from the same seed,
// which replay the same input.
PooledRun PlayFrameTimes(std::size_t pooled, int frames, const InputScript& input) {
  GameRun run(pooled > 1000 ? "large" : "small", false);
  InputScriptPlayer::Play(run.world, input);
  run.world.RunFrames(2);  // the pools fill at their first Start
  PooledRun out;
  out.parkedBodies = AddPooledObjects(run.world, pooled);
  run.world.RunFrames(kWarmFrames);
  FrameSampler s;
  for (int i = 0; i < frames; ++i)
    if (FrameSample f = s.Run(run.world); f.play) out.seconds.push_back(f.seconds);
  out.digest = PlayDigest(run.world);
  return out;
}

Figure PooledObjectsRatio(bool quick) {
  const int rounds = quick ? 2 : 6, frames = quick ? 500 : 1500;
  const InputScript input = RecordedPlay(frames);
  std::vector<double> small, large;
  int parkedSmall = 0, parkedLarge = 0;
  std::uint64_t digestSmall = 0, digestLarge = 0;
  for (int r = 0; r < rounds; ++r)
    for (int k = 0; k < 2; ++k) {
      const bool big = (r + k) % 2 == 1;
      PooledRun run = PlayFrameTimes(big ? 10000 : 100, frames, input);
      (big ? large : small).insert((big ? large : small).end(), run.seconds.begin(), run.seconds.end());
      (big ? parkedLarge : parkedSmall) = run.parkedBodies;
      (big ? digestLarge : digestSmall) = run.digest;
    }
  Figure f = Budget({"pooled_objects_ratio", "game frame, 10,000 parked bodies / 100", Median(large) / Median(small),
                     "x"},
                    true, 1.10,
                    "the level replaying the bot's recorded touches (no bot), plus copies of the pools' objects built "
                    "and parked as the pools do; 6 rounds of 1,500 frames by turns; ratio of medians");
  char note[200];
  std::snprintf(note, sizeof note, "%d and %d bodies added, parked; frame median %.1f and %.1f us; %s", parkedLarge,
                parkedSmall, Median(large) * 1e6, Median(small) * 1e6,
                digestLarge == digestSmall ? "both played alike" : "the two runs played apart");
  f.note = note;
  return f;
}

// ---- heap allocations over a whole session -------------------------------------------------------

// Every allocation of every thread (the whole malloc family) in the play
// frames of a whole scripted session with the trace observers on
// (tools/allocations/whole_session.h): the menu, three runs, pick-ups and
// flights, deaths, the ad and a continue, new bests saved, play again, home.
Figure SessionAllocations() {
  const WholeSessionReport r = PlayWholeSession();
  Figure f = Budget({"session_play_frame_allocations", "heap allocations in play frames, whole session",
                     static_cast<double>(r.playAllocations), ""},
                    true, 0,
                    "malloc family on every thread (interposed), a scripted session: menu, play, flights, deaths, the "
                    "ad and a continue, new bests, play again, home; observers on; scene builds and first frames apart");
  if (!r.played) {
    f.measured = false;
    f.note = "the session did not play: " + r.error;
    return f;
  }
  f.note = "all threads, malloc family, observers on; " + std::to_string(r.playFrames) + " play frames; " +
           std::to_string(r.loadFrames) + " load frames made " + std::to_string(r.loadAllocations);
  return f;
}

// Plays the session and prints where each play-frame allocation came from,
// with whole stacks of the first ones (for finding them, not a figure).
void WhereAllocations() {
  const WholeSessionReport r = PlayWholeSession({.stacksKept = 40});
  std::fputs(r.Describe().c_str(), stdout);
}

// ---- Absolute figures (no budget) -----------------------------------------------------------------

std::vector<Figure> Absolute(bool quick) {
  std::vector<Figure> out;
  {
    GameRun run("nobot", false);
    run.world.RunFrames(2);
    FrameSampler s;
    std::vector<double> t;
    const int frames = quick ? 1000 : 3000;
    for (int i = 0; i < frames; ++i)
      if (FrameSample f = s.Run(run.world); f.play) t.push_back(f.seconds * 1e6);
    Figure median{"frame_median_us", "whole frame, median (headless, no bot)", Median(t), "us"};
    median.method = "the level with no input, 3,000 frames";
    out.push_back(median);
    Figure p99{"frame_p99_us", "whole frame, 99th percentile", Percentile(t, 0.99), "us"};
    p99.method = "the same frames";
    out.push_back(p99);
  }
  {
    ScratchDir dir("load");
    World world(Settings(dir));
    RegisterGameScenes(world);
    std::vector<double> t;
    for (int i = 0; i < (quick ? 3 : 9); ++i) {
      auto t0 = Clock::now();
      world.LoadSceneNow("LevelVertical");
      world.Frame(1.0f / 60.0f);  // the pools fill at the first Start
      t.push_back(Seconds(t0, Clock::now()) * 1e3);
    }
    Figure load{"scene_load_ms", "scene load with its first frame, median", Median(t), "ms"};
    load.method = "\"LevelVertical\" loaded 9 times in one world, each with its first frame (the pools fill)";
    out.push_back(load);
  }
  return out;
}

// Peak resident memory of a ten-minute bot run, in a child process of its own.
Figure PeakMemory(bool quick) {
  const int frames = quick ? 3600 : 36000;
  Figure f{"bot_run_peak_mib", quick ? "peak memory, one-minute bot run" : "peak memory, ten-minute bot run", 0, "MiB"};
  f.method = "peak resident set of a child process playing 36,000 headless frames with the bot";
  pid_t child = fork();
  if (child == 0) {
    {
      ScratchDir dir("memory");
      World world(Settings(dir));
      RegisterGameScenes(world);
      world.LoadSceneNow(kFirstScene);
      InstallBot(world);
      world.RunFrames(frames);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    f.measured = false;
    f.note = "the bot run failed";
    return f;
  }
  f.value = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return f;
}

// ---- Results measured elsewhere ----------------------------------------------------------------------

// Reads the number after "key": in a small JSON file; false when absent.
bool ReadNumber(const std::string& text, const std::string& key, double& value) {
  const auto at = text.find("\"" + key + "\"");
  if (at == std::string::npos) return false;
  const auto colon = text.find(':', at);
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str() + colon + 1, &end);
  return end != text.c_str() + colon + 1;
}

// Reads the string after "key": (no escapes inside); false when absent.
bool ReadText(const std::string& text, const std::string& key, std::string& value) {
  const auto at = text.find("\"" + key + "\"");
  if (at == std::string::npos) return false;
  const auto colon = text.find(':', at);
  const auto q1 = colon == std::string::npos ? colon : text.find('"', colon + 1);
  const auto q2 = q1 == std::string::npos ? q1 : text.find('"', q1 + 1);
  if (q2 == std::string::npos) return false;
  value = text.substr(q1 + 1, q2 - q1 - 1);
  return true;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// A figure another program measured: `key` in its JSON file (and "note").
// The file may also say its own "method", "budget" and "bound" ("max" or
// "min"): the program that measures a figure defines it. Absent, the figure
// says where it is measured.
Figure External(const std::string& path, const std::string& key, Figure f, const std::string& whereMeasured) {
  std::string text;
  if (path.empty() || !ReadFile(path, text) || !ReadNumber(text, key, f.value)) {
    f.measured = false;
    f.note = whereMeasured + (path.empty() ? std::string() : " (looked for " + path + ")");
    return f;
  }
  ReadText(text, "note", f.note);
  ReadText(text, "method", f.method);
  if (double budget = 0; ReadNumber(text, "budget", budget)) {
    f.hasBudget = true;
    f.budget = budget;
    if (std::string bound; ReadText(text, "bound", bound)) f.atMost = bound != "min";
  }
  return f;
}

// The windowed pacing run's three figures (bench/pacing.cpp).
std::vector<Figure> Pacing(const std::string& path) {
  const std::string where = "needs bench_pacing under xvfb-run";
  const std::string how = "the windowed game with the bot at 60 fps under Xvfb, on 2 cores with 6 spinning threads";
  Figure median = External(path, "median", Budget({"pacing_median_ms", "frame interval, median", 0, "ms"}, true,
                                                  1000.0 / 60.0, how + ", 1,800 frames"),
                           where);
  median.within = 0.2;
  Figure p99 = External(path, "p99", Budget({"pacing_p99_ms", "frame interval, 99th percentile", 0, "ms"}, true, 20,
                                            "the same run"),
                        where);
  Figure missed = External(path, "missedPercent",
                           Budget({"pacing_missed_percent", "deadlines missed", 0, "%"}, true, 1,
                                  "the same run: 60 fps deadlines passed with no frame started at them"),
                           where);
  p99.note = missed.note = "";
  return {median, p99, missed};
}

// The browser measurement's result (tests/web/fps.js). Its file defines the
// figure; today's gives a "ratio" of frame times at device pixel ratio 3,
// with the two times for the note.
Figure Browser(const std::string& path) {
  Figure f = Budget({"browser_frame_time_ratio", "browser level frame time / one full-screen pass, ratio 3", 0, "x"},
                    true, 0.5,
                    "tests/web/fps.js in headless Chromium (./dev.sh web-test): the level by turns with a bare "
                    "full-screen pass at device resolution, each frame its callback and a pixel read back");
  const std::string where = "./dev.sh web-test measures it";
  std::string text;
  if (!path.empty() && ReadFile(path, text)) {
    double v = 0;
    if (ReadNumber(text, "value", v)) return External(path, "value", f, where);
    if (ReadNumber(text, "ratio", v)) f = External(path, "ratio", f, where);
    double level = 0, bare = 0;
    if (f.measured && f.note.empty() && ReadNumber(text, "levelMs", level) && ReadNumber(text, "bareMs", bare)) {
      char note[96];
      std::snprintf(note, sizeof note, "level %.2f ms / one full-screen pass %.2f ms", level, bare);
      f.note = note;
    }
    if (f.measured) return f;
  }
  f.measured = false;
  f.note = "no browser figure" + (path.empty() ? std::string() : " in " + path) + ": " + where;
  return f;
}

// ---- Output ----------------------------------------------------------------------------------------------

std::string Number(double v) {
  char buf[64];
  if (std::fabs(v) >= 100 || v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

// Quotes and backslashes are escaped and control characters dropped. The cast to unsigned keeps
// UTF-8 bytes, which may be negative as plain char and would otherwise be dropped too.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

std::string BudgetText(const Figure& f) {
  if (!f.hasBudget) return "";
  if (f.within > 0) return Number(f.budget) + " +- " + Number(f.within);
  return std::string(f.atMost ? "<= " : ">= ") + Number(f.budget);
}

// One row a figure: its value, budget, result and how it is measured; what
// the run noted goes on the line below.
void Print(const std::vector<Figure>& figures) {
  std::printf("%-48s %10s %14s  %-12s %s\n", "figure", "value", "budget", "result", "method");
  for (const Figure& f : figures) {
    std::string value = f.measured ? Number(f.value) + (f.unit.empty() ? "" : " " + f.unit) : "-";
    std::string result = !f.hasBudget ? "" : !f.measured ? "NOT MEASURED" : f.Pass() ? "PASS" : "FAIL";
    std::printf("%-48s %10s %14s  %-12s %s\n", f.label.c_str(), value.c_str(), BudgetText(f).c_str(), result.c_str(),
                f.method.c_str());
    if (!f.note.empty()) std::printf("%-48s %10s %14s  %-12s (%s)\n", "", "", "", "", f.note.c_str());
  }
}

void WriteJson(const std::string& path, const std::vector<Figure>& figures) {
  std::ofstream out(path);
  out << "{\n";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    out << "  " << JsonString(f.key) << ": {\"value\": " << (f.measured ? Number(f.value) : "null")
        << ", \"unit\": " << JsonString(f.unit);
    if (f.hasBudget) {
      out << ", \"budget\": " << Number(f.budget) << ", \"bound\": "
          << JsonString(f.within > 0 ? "within" : f.atMost ? "max" : "min");
      if (f.within > 0) out << ", \"within\": " << Number(f.within);
      out << ", \"pass\": " << (f.Pass() ? "true" : "false");
    }
    if (!f.method.empty()) out << ", \"method\": " << JsonString(f.method);
    if (!f.note.empty()) out << ", \"note\": " << JsonString(f.note);
    out << "}" << (i + 1 < figures.size() ? "," : "") << "\n";
  }
  out << "}\n";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

int main(int argc, char** argv) {
  using namespace updraft;
  std::string json, pacing, draws, web;
  bool quick = false, physicsOnly = false, pooledOnly = false, whereAllocations = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      out = argv[++i];
    };
    if (a == "--json") value(json);
    else if (a == "--pacing") value(pacing);
    else if (a == "--draws") value(draws);
    else if (a == "--web") value(web);
    else if (a == "--quick") quick = true;
    else if (a == "--physics-only") physicsOnly = true;
    else if (a == "--pooled-only") pooledOnly = true;
    else if (a == "--where-allocations") whereAllocations = true;
    else {
      std::fprintf(stderr, "usage: %s [--json FILE] [--pacing FILE] [--draws FILE] [--web FILE] [--quick]\n", argv[0]);
      return 2;
    }
  }
  Log::SetMinimumLevel(LogLevel::Error);
  std::vector<FILE_LOCAL::Figure> figures;
  if (physicsOnly) {  // for profiling the step
    FILE_LOCAL::Print(FILE_LOCAL::PhysicsRatios(quick));
    return 0;
  }
  if (pooledOnly) {  // for profiling the game frame with many parked bodies
    FILE_LOCAL::Print({FILE_LOCAL::PooledObjectsRatio(quick)});
    return 0;
  }
  if (whereAllocations) {
    FILE_LOCAL::WhereAllocations();
    return 0;
  }
  FILE_LOCAL::Figure memory = FILE_LOCAL::PeakMemory(quick);  // first, while this process is small
  for (FILE_LOCAL::Figure& f : FILE_LOCAL::PhysicsRatios(quick)) figures.push_back(f);
  figures.push_back(FILE_LOCAL::PooledObjectsRatio(quick));
  figures.push_back(FILE_LOCAL::SessionAllocations());
  figures.push_back(FILE_LOCAL::External(
      draws, "value",
      FILE_LOCAL::Budget({"draw_calls_per_frame", "draw calls per game frame (most in a frame)", 0, ""}, true, 5,
                         "glDraw* calls reaching the GL driver (a counting wrapper), windowed, the bot from the menu "
                         "through the level, 1,200 frames"),
      "needs bench_draw_calls under xvfb-run"));
  figures.push_back(FILE_LOCAL::Browser(web));
  for (FILE_LOCAL::Figure& f : FILE_LOCAL::Pacing(pacing)) figures.push_back(f);
  for (FILE_LOCAL::Figure& f : FILE_LOCAL::Absolute(quick)) figures.push_back(f);
  figures.push_back(memory);
  FILE_LOCAL::Print(figures);
  if (!json.empty()) {
    FILE_LOCAL::WriteJson(json, figures);
    std::printf("figures written to %s\n", json.c_str());
  }
  return 0;
}
