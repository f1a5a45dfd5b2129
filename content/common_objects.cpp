#include "content/common_objects.h"

#include "content/asset_check.h"
#include "content/asset_root.h"
#include "content/sound_table.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/ui/canvas.h"
#include "game/flow/music_ctrl.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {
namespace {

void AddSaveStore(World& world, const ContentData& content) {
  GameObject& store = world.CreateGameObject("Save Store");
  store.AddComponent<DataEncryptCtrl>(content.settings.saveKey, content.settings.saveIv);
}

void AddAudioManager(World& world, const ContentData& content) {
  GameObject& player = world.CreateGameObject("Audio Manager");
  auto& audio = player.AddComponent<AudioManagerCtrl>();
  audio.mixerGroup = content.soundGroup;
  audio.sounds = content.sounds;  // sources are made per object at wake-up
}

std::shared_ptr<const AnimatorController> LoadingScreenController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("CloseWindow")
      .AddState("Open", 0, /*loop=*/true)
      .AddState("Closed", 0, /*loop=*/true)
      .AddTransition(AnimatorTransition::Between("Open", "Closed").When("CloseWindow"));
  return c;
}

/// A full-screen panel over everything, on a root object that is inactive
/// until a load starts, so that keeping it across the load keeps nothing else.
GameObject& AddLoadingScreen(World& world) {
  GameObject& screen = world.CreateGameObject("Loading Screen");
  screen.AddComponent<Canvas>().sortingOrder = 1000;
  screen.AddComponent<Animator>().controller = LoadingScreenController();
  GameObject& panel = world.CreateGameObject("Panel", &screen);
  panel.AddComponent<RectTransform>().StretchToParent();
  panel.AddComponent<Image>().color = Color{0.08f, 0.09f, 0.16f, 1};
  screen.SetActive(false);
  return screen;
}

void AddRunManager(World& world) {
  GameObject& loading = AddLoadingScreen(world);
  GameObject& manager = world.CreateGameObject("Score Manager");
  auto& run = manager.AddComponent<ScoreManagerCtrl>();
  run.loadingGameScreenObj = loading;
  run.loadingGameScreenAnimatorObj = loading;
}

}  // namespace

ContentData LoadContentData() {
  ContentData data;
  data.settings = LoadGameSettings();
  data.sounds = LoadSoundTable();
  data.soundGroup = std::make_shared<AudioMixerGroup>("Master");
  data.levels = LoadLevelContent();
  data.player = LoadPlayerContent();
  data.camera = LoadCameraContent();
  data.effects = LoadEffectsContent();
  CheckGameAssets();
  return data;
}

void AddFlowObjects(World& world, const ContentData& content) {
  AddSaveStore(world, content);
  AddAudioManager(world, content);
  AddRunManager(world);
  world.CreateGameObject("Music").AddComponent<MusicCtrl>();
}

GameObject& AddMainCamera(World& world) {
  GameObject& camera = world.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  camera.AddComponent<Camera>();
  camera.AddComponent<CameraBrain>();
  return camera;
}

}  // namespace updraft
