// Plays one seed headless with the bot and studies the layouts it saw
// (app/layout_sample.h), printing the figures as one JSON line:
//   updraft_fairness_sample SEED SECONDS
// ./dev.sh fairness-sample N plays N seeds of this and adds them up.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/bot/bot.h"
#include "app/layout_sample.h"
#include "app/objects_in_view.h"
#include "content/game_content.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/core/run_event_log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace {
namespace FILE_LOCAL {

std::string Quoted(std::string_view s) {
  std::string out;
  updraft::AppendJsonString(out, s);  // control characters too, as the trace writes them
  return out;
}

const char* KindName(updraft::LayoutFinding::Kind kind) {
  switch (kind) {
    case updraft::LayoutFinding::Kind::kNoRoom: return "noStandingRoom";
    case updraft::LayoutFinding::Kind::kNarrow: return "narrowWindow";
    case updraft::LayoutFinding::Kind::kOutOfReach: return "outOfReach";
  }
  return "";
}

}  // namespace FILE_LOCAL
}  // namespace

int main(int argc, char** argv) {
  using namespace updraft;
  if (argc != 3) {
    std::fprintf(stderr, "usage: updraft_fairness_sample SEED SECONDS\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long seed = std::strtoul(argv[1], &end, 10);
  if (*end || argv[1][0] == '-' || seed > 0xffffffffUL) {
    std::fprintf(stderr, "updraft_fairness_sample: the seed is a whole number from 0 to 4294967295\n");
    return 2;
  }
  const double seconds = std::strtod(argv[2], &end);
  if (*end || !(seconds > 0) || seconds > 1e6) {
    std::fprintf(stderr, "updraft_fairness_sample: SECONDS is a number above 0\n");
    return 2;
  }
  const long frames = static_cast<long>(seconds * 60);

  auto dir = std::filesystem::temp_directory_path() /
             ("updraft-fairness-" + std::to_string(seed) + "-" + std::to_string(static_cast<long>(::getpid())));
  std::filesystem::create_directories(dir);
  std::optional<LayoutSample> sample;
  std::string rules;
  {
    World world(WorldSettings{.seeded = true, .seed = static_cast<std::uint32_t>(seed), .dataDirectory = dir.string()});
    // Set up as a headless run of the game is (updraft --headless --bot), so a seed plays the same here.
    SimulatedAdNetwork::Install(world, {.worldClock = true});
    RegisterGameScenes(world);
    // Each life a climb of its own: no continue.
    InstallBot(world, {.takeContinue = false});
    world.LoadSceneNow(kFirstScene);
    std::vector<ObjectInView> objects;
    objects.reserve(256);
    int scene = -1;
    for (long f = 0; f < frames; ++f) {
      world.Frame(1.0f / 60.0f);
      if (world.activeSceneId() != scene) {
        scene = world.activeSceneId();
        if (sample) sample->EndClimb();
      }
      if (!sample) {
        LayoutRules r;
        if (!LayoutRules::FromWorld(world, r)) continue;
        sample.emplace(r);
        char text[256];
        std::snprintf(text, sizeof text,
                      "{\"box\":[%g,%g],\"sideStep\":%g,\"launchGravities\":[%g,%g],\"wrap\":[%g,%g]}",
                      static_cast<double>(r.characterBox.x), static_cast<double>(r.characterBox.y),
                      static_cast<double>(r.SideStep()), static_cast<double>(r.risingGravity),
                      static_cast<double>(r.fallingGravity), static_cast<double>(r.wrapLimit),
                      static_cast<double>(r.wrapTo));
        rules = text;
      }
      const Camera* camera = Camera::main(world);
      GameObject* player = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->playerObj.Get() : nullptr;
      if (!camera || !player || !player->activeInHierarchy()) continue;
      const auto* ctrl = player->GetComponent<PlayerAltJumpCtrl>();
      ObjectsInView(world, objects);
      const Vector3 c = camera->transform().position();
      sample->Frame(objects, {c.x, c.y}, camera->orthographicSize, player->transform().position().y,
                    ctrl && ctrl->playerFlyObject.isFlyActivated);
    }
    if (sample) sample->EndClimb();
  }
  std::filesystem::remove_all(dir);
  if (!sample) {
    std::printf("{\"seed\":%lu,\"error\":\"no climb was played\"}\n", seed);
    return 1;
  }
  std::string examples;
  for (const LayoutFinding& e : sample->examples()) {
    char text[160];
    std::snprintf(text, sizeof text, "{\"kind\":\"%s\",\"x\":%.3f,\"y\":%.3f,\"width\":%.4f,\"rise\":%.3f,\"across\":%.3f,\"what\":",
                  FILE_LOCAL::KindName(e.kind), static_cast<double>(e.at.x), static_cast<double>(e.at.y),
                  static_cast<double>(e.width), static_cast<double>(e.rise), static_cast<double>(e.across));
    examples += (examples.empty() ? "" : ",") + std::string(text) + FILE_LOCAL::Quoted(e.what) + "}";
  }
  std::printf(
      "{\"seed\":%lu,\"seconds\":%g,\"rules\":%s,\"platforms\":%d,\"noStandingRoom\":%d,\"narrowWindows\":%d,"
      "\"outOfReach\":%d,\"crossedInFlight\":%d,\"narrowestWindow\":%.4f,\"examples\":[%s]}\n",
      seed, seconds, rules.c_str(), sample->platforms(), sample->noRoom(), sample->narrow(), sample->outOfReach(),
      sample->crossedInFlight(), static_cast<double>(sample->narrowestWindow()), examples.c_str());
  return 0;
}
