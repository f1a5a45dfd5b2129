#include "game/player/player_spawner_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Without a virtual camera or its axis lock nothing follows the character;
// the run goes on all the same.
void RegisterWithCameraAxisLock(GameObject* vcam, GameObject& player) {
  if (!vcam) return;
  if (auto* lock = vcam->GetComponent<CameraAxisLockCtrl>()) lock->SetupPlayerObject(&player);
}

}  // namespace FILE_LOCAL
}  // namespace

void PlayerSpawnerCtrl::Start() {
  if (playerobject.empty() || !playerobject.front()) return;
  // The template's stored placement is where the character appears; its set-up runs inside.
  GameObject& player = world().Instantiate(playerobject.front());
  spawned_ = player;
  if (ScoreManagerCtrl::instance) ScoreManagerCtrl::instance->playerObj = player;
  // Before the character's own start, which measures the rink.
  if (auto* area = player.GetComponent<PlayerLevingGameAreaCtrl>()) area->rink = rink;
  FILE_LOCAL::RegisterWithCameraAxisLock(vcam.Get(), player);
}

}  // namespace updraft
