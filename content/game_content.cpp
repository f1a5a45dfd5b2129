#include "content/game_content.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace updraft {
namespace {

void AddMainCamera(World& world) {
  GameObject& camera = world.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<Camera>();
}

}  // namespace

void RegisterGameScenes(World& world) {
  world.RegisterScene("Menu", [](World& w) { AddMainCamera(w); });
  world.RegisterScene("LevelVertical", [](World& w) { AddMainCamera(w); });
}

}  // namespace updraft
