#include "content/menu_scene.h"

#include "content/common_objects.h"
#include "content/menu_objects.h"

namespace updraft {

void BuildMenuScene(World& world, const ContentData& content) {
  AddFlowObjects(world, content);
  AddMainCamera(world);
  AddMainMenuObjects(world, content);
  // The main-menu canvas (tag "MainMenu", MainMenuCtrl deriving from
  // ScoreView) is added here by the menus' own builder, after the flow
  // objects: the run manager's set-up finds it by its tag.
}

}  // namespace updraft
