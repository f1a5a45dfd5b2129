// Plays one seed headless with the bot and prints its lives as one JSON line:
//   updraft_botcheck SEED FRAMES [--continue]
// Without --continue the bot never takes the continue. ./dev.sh botcheck
// runs ten seeds of this and tabulates them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/bot/bot.h"
#include "app/bot/bot_planner.h"
#include "content/game_tuning.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/run_event_log.h"
#include "engine/core/world.h"

namespace {
namespace FILE_LOCAL {

std::string Quoted(std::string_view s) {
  std::string out;
  updraft::AppendJsonString(out, s);  // control characters too, as the trace writes them
  return out;
}

}  // namespace FILE_LOCAL
}  // namespace

int main(int argc, char** argv) {
  using namespace updraft;
  if (argc < 3) {
    std::fprintf(stderr, "usage: updraft_botcheck SEED FRAMES [--continue]\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long seed = std::strtoul(argv[1], &end, 10);
  if (*end) return 2;
  long frames = std::strtol(argv[2], &end, 10);
  if (*end || frames <= 0) return 2;
  BotOptions options;
  options.takeContinue = argc > 3 && std::string(argv[3]) == "--continue";
  if (const char* lose = std::getenv("BOTCHECK_LOSE_AT")) options.loseAtScore = std::atoi(lose);

  auto dir = std::filesystem::temp_directory_path() / ("updraft-botcheck-" + std::to_string(seed) + "-" +
                                                       std::to_string(static_cast<long>(::getpid())));
  std::filesystem::create_directories(dir);
  int best = 0;
  std::string runs;
  {
    World world(WorldSettings{.seeded = true, .seed = static_cast<std::uint32_t>(seed), .dataDirectory = dir.string()});
    // Set up as a headless run of the game is (updraft --headless --bot), so a seed plays the same here.
    SimulatedAdNetwork::Install(world, {.worldClock = true});
    RegisterGameScenes(world);
    RunEventLog& log = RunEventLog::Install(world);
    InstallBot(world, options);
    world.LoadSceneNow(kFirstScene);
    const bool verbose = std::getenv("BOTCHECK_VERBOSE") != nullptr;
    const long every = std::getenv("BOTCHECK_EVERY") ? std::atol(std::getenv("BOTCHECK_EVERY")) : 20;
    const long from = std::getenv("BOTCHECK_FROM") ? std::atol(std::getenv("BOTCHECK_FROM")) : 0;
    std::size_t lives = 0;
    for (long f = 0; f < frames; ++f) {
      world.Frame(1.0f / 60.0f);
      log.Clear();
      if (verbose && BotRuns(world)->size() != lives) {
        lives = BotRuns(world)->size();
        std::fprintf(stderr, "%ld life %zu begins\n", f, lives);
      }
      if (!verbose || f < from || f % every) continue;
      const BotScene* s = BotLastScene(world);
      if (!s) continue;
      std::fprintf(stderr, "%ld %s char %.2f,%.2f v %.2f,%.2f pend %d cam %.2f,%.2f hs %.2f,%.2f surf %zu haz %zu pow %zu\n", f,
                   world.activeSceneName().c_str(), s->character.position.x, s->character.position.y,
                   s->character.velocity.x, s->character.velocity.y, s->character.pendingMove, s->view.center.x,
                   s->view.center.y, s->view.halfSize.x, s->view.halfSize.y, s->surfaces.size(), s->hazards.size(),
                   s->powerUps.size());
      if (const BotPlan* p = BotLastPlan(world))
        std::fprintf(stderr, "   plan move %d survivable %d value %.2f landing %d frames %d death %d bold %.2f\n", p->move,
                     p->survivable, p->value, p->landingSurface, p->frames, p->deathHazard, s->boldness);
      if (std::getenv("BOTCHECK_MOVES")) {
        BotPlanner planner(BotModel::From(*GameTuning::Of(world), world.time().fixedDeltaTime()));
        for (const auto& m : planner.moves()) {
          auto o = planner.Try(*s, m);
          std::fprintf(stderr, "   move wait %d steer %d dir %d: dead %d landed %d frames %d value %.2f\n", m.wait, m.steer,
                       m.dir, o.dead, o.landed, o.frames, o.value);
        }
      }
      if (std::getenv("BOTCHECK_SCENE")) {
        for (const auto& q : s->surfaces)
          std::fprintf(stderr, "   surface %.2f,%.2f hw %.2f top %.2f kind %d\n", q.center.x, q.center.y, q.halfWidth, q.top,
                       static_cast<int>(q.kind));
        for (const auto& h : s->hazards)
          std::fprintf(stderr, "   hazard %.2f,%.2f v %.2f,%.2f half %.2f,%.2f axis %.2f,%.2f r %.2f tag %d\n", h.center.x,
                       h.center.y, h.velocity.x, h.velocity.y, h.halfSize.x, h.halfSize.y, h.axis.x, h.axis.y, h.radius, h.tag);
        for (const auto& p : s->powerUps)
          std::fprintf(stderr, "   power-up %.2f,%.2f r %.2f kind %d speed %.2f\n", p.center.x, p.center.y, p.radius,
                       static_cast<int>(p.kind), p.speed);
      }
    }
    for (const BotRun& r : *BotRuns(world)) {
      best = std::max(best, r.score);
      if (!runs.empty()) runs += ",";
      std::string kinds;
      for (const auto& k : r.levelKinds) kinds += (kinds.empty() ? "" : ",") + FILE_LOCAL::Quoted(k);
      char seconds[32], frozen[32];
      std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
      std::snprintf(frozen, sizeof frozen, "%.1f", r.longestFrozenSeconds);
      runs += "{\"score\":" + std::to_string(r.score) + ",\"ended\":" + (r.ended ? "true" : "false") +
              ",\"endCause\":" + FILE_LOCAL::Quoted(r.ended ? r.death.cause : "") + ",\"hazard\":" + FILE_LOCAL::Quoted(r.death.hazard) +
              ",\"sawSurvivingMove\":" + (r.death.sawSurvivingMove ? "true" : "false") +
              ",\"doomedFrames\":" + std::to_string(r.death.doomedFrames) +
              ",\"continued\":" + (r.continued ? "true" : "false") + ",\"levelKinds\":[" + kinds +
              "],\"seconds\":" + seconds + ",\"frozenSeconds\":" + frozen + "}";
    }
  }
  std::filesystem::remove_all(dir);
  std::printf("{\"seed\":%lu,\"frames\":%ld,\"best\":%d,\"runs\":[%s]}\n", seed, frames, best, runs.c_str());
  return 0;
}
