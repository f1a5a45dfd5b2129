#include "game/player/player_spawner_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {
namespace {

// Camera axis lock seam: the lock does not exist yet; once it does, set its
// `player` (SetupPlayerObject) on the CameraAxisLockCtrl of `vcam` here.
void RegisterWithCameraAxisLock(GameObject* /*vcam*/, GameObject& /*player*/) {}

}  // namespace

void PlayerSpawnerCtrl::Start() {
  if (playerobject.empty() || !playerobject.front()) return;
  // The template's stored placement is where the character appears; its set-up runs inside.
  GameObject& player = world().Instantiate(playerobject.front());
  spawned_ = player;
  if (ScoreManagerCtrl::instance) ScoreManagerCtrl::instance->playerObj = player;
  // Before the character's own start, which measures the rink.
  if (auto* area = player.GetComponent<PlayerLevingGameAreaCtrl>()) area->rink = rink;
  RegisterWithCameraAxisLock(vcam.Get(), player);
}

}  // namespace updraft
