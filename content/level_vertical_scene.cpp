#include "content/level_vertical_scene.h"

#include "content/camera_objects.h"
#include "content/common_objects.h"
#include "content/daily_objects.h"
#include "content/game_ui_objects.h"
#include "content/level_objects.h"
#include "content/player_objects.h"
#include "game/flow/daily_climb.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {

void BuildLevelVerticalScene(World& world, const ContentData& content) {
  // Before anything draws: a daily climb (or a pinned seed) lays out the
  // same level for everyone. A continue goes on with the run's own draws.
  const ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  DailyClimb::Of(world).SeedRun(manager && manager->enableCountDown);
  // A run manager here too resets the scoring base at every load of the game
  // scene, so the first point after a continue comes 11 units above the new
  // start rather than above the height where the lost run ended.
  AddFlowObjects(world, content);
  const GameCameraObjects camera = AddGameCameraObjects(world, content.camera);
  AddPlayerObjects(world, content.player, content.camera.screenY, content.objects, camera.vcam, camera.rink,
                   &content.effects);
  AddGhostObject(world, content.player, content.ui);
  AddLevelObjects(world, content.levels, content.objects, &content.effects);
  AddGameUiObjects(world, content);
}

}  // namespace updraft
