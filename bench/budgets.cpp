// The figures behind ./dev.sh bench. Each budget is a ratio of two runs made
// side by side in this process (interleaved, so a busy machine slows both
// alike), which keeps it meaningful on any machine. Prints a table with PASS
// or FAIL per budget and writes the figures as JSON.
//
//   bench_budgets [--json FILE] [--pacing FILE] [--web FILE] [--quick]
//   bench_budgets --physics-only | --where-allocations   (for profiling)
//
// --pacing and --web name the JSON results of the windowed pacing run
// (bench_pacing) and of the browser measurement (tests/web/fps.js, which
// writes bench/web_fps.json in the browser build); a missing file is
// reported as NOT MEASURED, which is no pass.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/bot/bot.h"
#include "content/game_content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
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

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = p * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(std::floor(at));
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
  std::string note;
  bool Pass() const { return !hasBudget || (measured && (atMost ? value <= budget : value >= budget)); }
};

// A scratch data directory per world, removed at the end.
struct ScratchDir {
  std::filesystem::path path;
  explicit ScratchDir(const std::string& name) {
    path = std::filesystem::temp_directory_path() / ("updraft-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
};

WorldSettings Settings(const ScratchDir& dir, std::uint32_t seed = 11) {
  return WorldSettings{.seeded = true, .seed = seed, .dataDirectory = dir.path.string()};
}

// ---- 1. physics step against plain Box2D ----------------------------------------------------

constexpr int kBodies = 1000;
constexpr float kHalfWidth = 48, kHeight = 40;

// Deterministic placements and velocities shared by both worlds.
struct BodySpec {
  float x, y, vx, vy;
  bool circle, trigger, deep;
};
std::vector<BodySpec> BodySpecs() {
  std::vector<BodySpec> specs;
  std::uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kBodies; ++i) {
    BodySpec b;
    b.x = -kHalfWidth + 1.5f + static_cast<float>(i % 50) * 1.9f;
    b.y = 1.5f + static_cast<float>(i / 50) * 1.9f;
    b.vx = (next() - 0.5f) * 8;
    b.vy = (next() - 0.5f) * 8;
    b.circle = i % 2 == 0;
    b.trigger = i % 10 == 3;
    b.deep = i % 3 == 0;  // collider two levels below its body, as the game's pooled objects
    specs.push_back(b);
  }
  return specs;
}

void EngineWalls(World& world) {
  struct Wall {
    float x, y, w, h;
  };
  const Wall walls[] = {{0, -0.5f, 2 * kHalfWidth, 1},
                        {0, kHeight + 0.5f, 2 * kHalfWidth, 1},
                        {-kHalfWidth - 0.5f, kHeight / 2, 1, kHeight},
                        {kHalfWidth + 0.5f, kHeight / 2, 1, kHeight}};
  for (const Wall& w : walls) {
    GameObject& o = world.CreateGameObject("Wall");
    o.transform().SetPosition({w.x, w.y, 0});
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {w.w, w.h};
    box.friction = 0;
  }
}

class TriggerCounter : public Behaviour {
 public:
  int* count = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { ++*count; }
};

void BuildEngineBodies(World& world, int& triggers) {
  EngineWalls(world);
  for (const BodySpec& b : BodySpecs()) {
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
  }
  world.Frame(1.0f / 60.0f);  // builds the bodies
  auto specs = BodySpecs();
  std::size_t i = 0;
  for (const auto& o : world.objects())
    if (o->name() == "Body") {
      o->GetComponent<Rigidbody2D>()->SetVelocity({specs[i].vx, specs[i].vy});
      ++i;
    }
}

class RawContacts : public b2ContactListener {
 public:
  std::vector<std::pair<b2Fixture*, b2Fixture*>> begun;
  void BeginContact(b2Contact* c) override { begun.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
};

struct RawWorld {
  b2World world{b2Vec2(0, -9.81f)};
  RawContacts contacts;
  std::vector<b2Body*> bodies;
  std::vector<float> x, y, angle;
  int triggers = 0;

  RawWorld() {
    world.SetContactListener(&contacts);
    struct Wall {
      float x, y, w, h;
    };
    const Wall walls[] = {{0, -0.5f, 2 * kHalfWidth, 1},
                          {0, kHeight + 0.5f, 2 * kHalfWidth, 1},
                          {-kHalfWidth - 0.5f, kHeight / 2, 1, kHeight},
                          {kHalfWidth + 0.5f, kHeight / 2, 1, kHeight}};
    for (const Wall& w : walls) {
      b2BodyDef def;
      def.position.Set(w.x, w.y);
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape shape;
      shape.SetAsBox(w.w / 2, w.h / 2);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.friction = 0;
      body->CreateFixture(&fd);
    }
    for (const BodySpec& b : BodySpecs()) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(b.x, b.y);
      def.gravityScale = 0;
      def.linearVelocity.Set(b.vx, b.vy);
      b2Body* body = world.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.4f;
      b2PolygonShape box;
      box.SetAsBox(0.35f, 0.35f);
      b2FixtureDef fd;
      fd.shape = b.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
      fd.friction = 0;
      fd.restitution = 1;
      fd.density = 1;
      fd.isSensor = b.trigger;
      body->CreateFixture(&fd);
      bodies.push_back(body);
    }
    x.resize(bodies.size());
    y.resize(bodies.size());
    angle.resize(bodies.size());
    contacts.begun.reserve(4096);
  }

  void Step() {
    contacts.begun.clear();
    world.Step(1.0f / 60.0f, 8, 3);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const b2Body* b = bodies[i];
      if (!b->IsAwake()) continue;
      x[i] = b->GetPosition().x;
      y[i] = b->GetPosition().y;
      angle[i] = b->GetAngle();
    }
    for (auto& [a, b] : contacts.begun) triggers += a->IsSensor() || b->IsSensor();
  }
};

Figure PhysicsRatio(bool quick) {
  World world;
  int engineTriggers = 0;
  BuildEngineBodies(world, engineTriggers);
  Physics2D& physics = Physics2D::Of(world);
  RawWorld raw;
  const int rounds = quick ? 10 : 40, steps = 30;
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) physics.PhysicsStep(world, 1.0f / 60.0f);
    auto t1 = Clock::now();
    for (int i = 0; i < steps; ++i) raw.Step();
    auto t2 = Clock::now();
    if (r > 0) ratios.push_back(Seconds(t0, t1) / Seconds(t1, t2));
  }
  Figure f{"physics_step_ratio", "physics step, engine / plain Box2D (1,000 bodies)", Median(ratios), "x"};
  f.hasBudget = true;
  f.budget = 1.2;
  return f;
}

// ---- 2-4. the game frame ---------------------------------------------------------------------

// Adds `count` inactive copies of the shipped pools' objects under one
// inactive holder that survives scene loads: more pooled objects, the same
// active ones. Returns the number of objects made.
std::size_t AddPooledObjects(World& world, std::size_t count) {
  ObjectPoolerCtrl* pooler = ObjectPoolerCtrl::Instance;
  if (!pooler || count == 0) return 0;
  std::vector<const Template*> templates;
  for (const auto& pool : pooler->pools)
    for (const Template& t : pool.templates) templates.push_back(&t);
  for (const auto& pool : pooler->levelPools)
    for (const Template& t : pool.templates) templates.push_back(&t);
  if (templates.empty()) return 0;
  GameObject& holder = world.CreateGameObject("BenchPool");
  holder.SetActive(false);
  world.DontDestroyOnLoad(holder);
  const std::size_t before = world.objects().size();
  for (std::size_t i = 0; world.objects().size() - before < count; ++i)
    world.Instantiate(*templates[i % templates.size()], &holder);
  return world.objects().size() - before;
}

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
  int drawCalls;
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
    FrameSample s{Seconds(t0, t1), CountingHeap::allocations() - before, 0, false};
    if (RenderSystem* r = world.GetSystem<RenderSystem>()) s.drawCalls = r->stats().drawCalls;
    if (world.activeSceneId() != scene)
      sinceLoad = 0;
    else
      s.play = ++sinceLoad >= 2;
    return s;
  }
};

struct GameFigures {
  Figure poolRatio, drawCalls;
};

// The game keeps process-wide singletons, so only one game world lives at a
// time: the two pool sizes take turns in fresh worlds from the same seed,
// which replay the same frames.
std::vector<double> PlayFrameTimes(std::size_t pooled, int frames) {
  GameRun run(pooled > 1000 ? "large" : "small");
  run.world.RunFrames(2);  // the pools fill at their first Start
  AddPooledObjects(run.world, pooled);
  run.world.RunFrames(120);
  FrameSampler s;
  std::vector<double> t;
  for (int i = 0; i < frames; ++i)
    if (FrameSample f = s.Run(run.world); f.play) t.push_back(f.seconds);
  return t;
}

GameFigures GameFrames(bool quick) {
  GameFigures g;
  {
    const int rounds = quick ? 2 : 6, frames = quick ? 500 : 1500;
    std::vector<double> ta, tb;
    for (int r = 0; r < rounds; ++r)
      for (int k = 0; k < 2; ++k) {
        const bool large = (r + k) % 2 == 1;
        std::vector<double> t = PlayFrameTimes(large ? 10000 : 100, frames);
        (large ? tb : ta).insert((large ? tb : ta).end(), t.begin(), t.end());
      }
    g.poolRatio = Figure{"pooled_objects_ratio", "game frame, 10,000 pooled / 100 pooled", Median(tb) / Median(ta), "x"};
    g.poolRatio.hasBudget = true;
    g.poolRatio.budget = 1.1;
  }
  GameRun run("play");
  run.world.RunFrames(120);
  const int frames = quick ? 2000 : 10000;
  FrameSampler sampler;
  int maxDraws = 0;
  std::vector<double> draws;
  for (int i = 0; i < frames; ++i) {
    FrameSample f = sampler.Run(run.world);
    if (!f.play) continue;
    maxDraws = std::max(maxDraws, f.drawCalls);
    draws.push_back(f.drawCalls);
  }
  g.drawCalls = Figure{"draw_calls_per_frame", "draw calls per game frame (most in a frame)",
                       static_cast<double>(maxDraws), ""};
  g.drawCalls.hasBudget = true;
  g.drawCalls.budget = 8;
  std::ostringstream median;
  median << "median " << Median(draws);
  g.drawCalls.note = median.str();
  return g;
}

// ---- heap allocations over a whole session -------------------------------------------------------

// Every allocation of every thread (the whole malloc family) in the play
// frames of a whole scripted session with the trace observers on
// (tools/allocations/whole_session.h): the menu, three runs, pick-ups and
// flights, deaths, the ad and a continue, new bests saved, play again, home.
Figure SessionAllocations() {
  const WholeSessionReport r = PlayWholeSession();
  Figure f{"session_play_frame_allocations", "heap allocations in play frames, whole session",
           static_cast<double>(r.playAllocations), ""};
  f.hasBudget = true;
  f.budget = 0;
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
    out.push_back(Figure{"frame_median_us", "whole frame, median (headless, no bot)", Median(t), "us"});
    out.push_back(Figure{"frame_p99_us", "whole frame, 99th percentile", Percentile(t, 0.99), "us"});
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
    out.push_back(Figure{"scene_load_ms", "scene load with its first frame, median", Median(t), "ms"});
  }
  return out;
}

// Peak resident memory of a ten-minute bot run, in a child process of its own.
Figure PeakMemory(bool quick) {
  const int frames = quick ? 3600 : 36000;
  Figure f{"bot_run_peak_mib", quick ? "peak memory, one-minute bot run" : "peak memory, ten-minute bot run", 0, "MiB"};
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

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The pacing run's {"value": N, "note": "..."}.
Figure External(const std::string& path, Figure f, const std::string& whereMeasured) {
  std::string text;
  if (path.empty() || !ReadFile(path, text) || !ReadNumber(text, "value", f.value)) {
    f.measured = false;
    f.note = whereMeasured;
    return f;
  }
  const auto n = text.find("\"note\"");
  if (n != std::string::npos) {
    const auto q1 = text.find('"', text.find(':', n) + 1);
    const auto q2 = q1 == std::string::npos ? q1 : text.find('"', q1 + 1);
    if (q2 != std::string::npos) f.note = text.substr(q1 + 1, q2 - q1 - 1);
  }
  return f;
}

// The browser measurement's result (tests/web/fps.js): its "ratio", with the
// two frame rates as the note. Absent, the figure says where it was looked for.
Figure Browser(const std::string& path, Figure f) {
  std::string text;
  double level = 0, bare = 0;
  if (path.empty() || !ReadFile(path, text) || !ReadNumber(text, "ratio", f.value)) {
    f.measured = false;
    f.note = "no browser figure" + (path.empty() ? std::string() : " in " + path) +
             ": ./dev.sh web-test measures it";
    return f;
  }
  if (ReadNumber(text, "levelFps", level) && ReadNumber(text, "bareFps", bare)) {
    char note[96];
    std::snprintf(note, sizeof note, "level %.1f fps / bare pass %.1f fps", level, bare);
    f.note = note;
  }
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

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) out += c;
  }
  return out + "\"";
}

void Print(const std::vector<Figure>& figures) {
  std::printf("%-52s %12s %10s  %s\n", "figure", "value", "budget", "result");
  for (const Figure& f : figures) {
    std::string value = f.measured ? Number(f.value) + (f.unit.empty() ? "" : " " + f.unit) : "-";
    std::string budget = f.hasBudget ? std::string(f.atMost ? "<= " : ">= ") + Number(f.budget) : "";
    std::string result = !f.hasBudget ? "" : !f.measured ? "NOT MEASURED" : f.Pass() ? "PASS" : "FAIL";
    const std::string note = f.note.empty() ? "" : (result.empty() ? "(" : "  (") + f.note + ")";
    std::printf("%-52s %12s %10s  %s%s\n", f.label.c_str(), value.c_str(), budget.c_str(), result.c_str(),
                note.c_str());
  }
}

void WriteJson(const std::string& path, const std::vector<Figure>& figures) {
  std::ofstream out(path);
  out << "{\n";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    out << "  " << JsonString(f.key) << ": {\"value\": " << (f.measured ? Number(f.value) : "null")
        << ", \"unit\": " << JsonString(f.unit);
    if (f.hasBudget)
      out << ", \"budget\": " << Number(f.budget) << ", \"bound\": " << JsonString(f.atMost ? "max" : "min")
          << ", \"pass\": " << (f.Pass() ? "true" : "false");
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
  std::string json, pacing, web;
  bool quick = false, physicsOnly = false, whereAllocations = false;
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
    else if (a == "--web") value(web);
    else if (a == "--quick") quick = true;
    else if (a == "--physics-only") physicsOnly = true;
    else if (a == "--where-allocations") whereAllocations = true;
    else {
      std::fprintf(stderr, "usage: %s [--json FILE] [--pacing FILE] [--web FILE] [--quick]\n", argv[0]);
      return 2;
    }
  }
  Log::SetMinimumLevel(LogLevel::Error);
  std::vector<FILE_LOCAL::Figure> figures;
  if (physicsOnly) {  // for profiling the step
    FILE_LOCAL::Print({FILE_LOCAL::PhysicsRatio(quick)});
    return 0;
  }
  if (whereAllocations) {
    FILE_LOCAL::WhereAllocations();
    return 0;
  }
  FILE_LOCAL::Figure memory = FILE_LOCAL::PeakMemory(quick);  // first, while this process is small
  figures.push_back(FILE_LOCAL::PhysicsRatio(quick));
  FILE_LOCAL::GameFigures game = FILE_LOCAL::GameFrames(quick);
  figures.push_back(game.poolRatio);
  figures.push_back(FILE_LOCAL::SessionAllocations());
  figures.push_back(game.drawCalls);
  FILE_LOCAL::Figure browser{"browser_fps_ratio", "browser level fps / bare offscreen pass fps", 0, "x"};
  browser.hasBudget = true;
  browser.atMost = false;
  browser.budget = 0.9;
  figures.push_back(FILE_LOCAL::Browser(web, browser));
  FILE_LOCAL::Figure pace{"pacing_p1_ms", "frame interval, 1st percentile (60 fps, Xvfb, busy)", 0, "ms"};
  pace.hasBudget = true;
  pace.atMost = false;
  pace.budget = 15;
  figures.push_back(FILE_LOCAL::External(pacing, pace, "needs bench_pacing under xvfb-run"));
  for (FILE_LOCAL::Figure& f : FILE_LOCAL::Absolute(quick)) figures.push_back(f);
  figures.push_back(memory);
  FILE_LOCAL::Print(figures);
  if (!json.empty()) {
    FILE_LOCAL::WriteJson(json, figures);
    std::printf("figures written to %s\n", json.c_str());
  }
  return 0;
}
