#include "content/level_vertical_scene.h"

#include "content/camera_objects.h"
#include "content/common_objects.h"
#include "content/game_ui_objects.h"
#include "content/level_objects.h"
#include "content/player_objects.h"

namespace updraft {

void BuildLevelVerticalScene(World& world, const ContentData& content) {
  // A run manager here too resets the scoring base at every load of the game
  // scene, so the first point after a continue comes 11 units above the new
  // start rather than above the height where the lost run ended.
  AddFlowObjects(world, content);
  const GameCameraObjects camera = AddGameCameraObjects(world, content.camera);
  AddPlayerObjects(world, content.player, content.camera.screenY, content.objects, camera.vcam, camera.rink,
                   &content.effects);
  AddLevelObjects(world, content.levels, content.objects, &content.effects);
  AddGameUiObjects(world, content);
}

}  // namespace updraft
