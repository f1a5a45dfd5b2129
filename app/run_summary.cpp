#include "app/run_summary.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {

void PrintRunSummary(World& world) {
  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  std::printf("{\"frames\":%d,\"scene\":\"%s\",\"score\":%d,\"highScore\":%d}\n", world.time().frameCount(),
              world.activeSceneName().c_str(), manager ? manager->currentScore : 0, manager ? manager->highScore : 0);
}

const char* GameIconFile() { return "assets/icon.png"; }

}  // namespace updraft
