#include "content/common_objects.h"

#include "content/asset_check.h"
#include "content/asset_root.h"
#include "content/ui_kit.h"
#include "content/sound_table.h"
#include "content/sprite_library.h"
#include "engine/anim/animation_clip.h"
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
#include "engine/ui/text.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/ui/loading_mark_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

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

/// "Open": the screen as built. "Closed" (on "CloseWindow", once the scene
/// has loaded): the panel shrinks away as `ui`'s loadingClose keys say (in a
/// fifth of a second as shipped), so the new scene shows as soon as it is there.
std::shared_ptr<const AnimatorController> LoadingScreenController(const UiContentData& ui) {
  auto open = std::make_shared<AnimationClip>();
  open->Active("Panel", {{0, true}}).LocalScale("Panel", {{0, {1, 1, 1}}});
  auto closed = std::make_shared<AnimationClip>();
  std::vector<AnimationClip::Key<Vector3>> shrink;
  for (const auto& [t, s] : ui.loadingClose) shrink.push_back({t, {s, s, 1}});
  const float gone = ui.loadingClose.back().first;
  closed->LocalScale("Panel", std::move(shrink)).Active("Panel", {{0, true}, {gone, false}});
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("CloseWindow")
      .AddState("Open", 0, /*loop=*/true, open)
      .AddState("Closed", 0, /*loop=*/false, closed)
      .AddTransition(AnimatorTransition::Between("Open", "Closed").When("CloseWindow"));
  return c;
}

/// A full-screen panel over everything, on a root object that is inactive
/// until a load starts, so that keeping it across the load keeps nothing
/// else: the sky, the title and the character hopping over "LOADING", so
/// that no frame of a load is blank.
GameObject& AddLoadingScreen(World& world, const UiContentData& ui) {
  using namespace ui_kit;
  using namespace ui_loading;
  const UiScreenLook at(ui, kLoadingScreen);
  GameObject& screen = AddCanvas(world, "Loading Screen", canvas_order::kLoadingScreen, ui);
  screen.AddComponent<Animator>().controller = LoadingScreenController(ui);
  GameObject& panel = AddStretched(world, "Panel", screen);
  // Catches presses, so a tap during a load does not reach the scene below.
  AddImage(panel, nullptr, ui.colour(ui_palette::kSkyTop), true);
  AddSky(world, panel, ui);
  AddImage(AddRect(world, "Logo", panel, at(kLogo)), UiSprite("logo.png"), Color::White());
  GameObject& hopper = AddRect(world, "Character", panel, at(kCharacter));
  AddImage(hopper, UiSprite("player.png"), Color::White());
  AddImage(AddRect(world, "Shadow", panel, at(kShadow)), nullptr, at(kShadow).color);
  // Left-aligned where "LOADING" starts when centred, so the dots grow to
  // the right without moving the word.
  const UiElementData& labelLook = at(kLabel);
  GameObject& label = AddRect(world, "Label", panel, labelLook);
  AddText(label, "LOADING", labelLook.fontSize, labelLook.color, TextAnchor::MiddleLeft);
  auto& mark = hopper.AddComponent<LoadingMarkCtrl>();
  mark.label = label;
  screen.SetActive(false);
  // Shown in play, at the press of play: made ready now, with the scene.
  screen.GetComponent<Animator>()->Prepare();
  return screen;
}

void AddRunManager(World& world, const UiContentData& ui) {
  GameObject& loading = AddLoadingScreen(world, ui);
  GameObject& manager = world.CreateGameObject("Score Manager");
  auto& run = manager.AddComponent<ScoreManagerCtrl>();
  run.loadingGameScreenObj = loading;
  run.loadingGameScreenAnimatorObj = loading;
}

}  // namespace FILE_LOCAL
}  // namespace

ContentData LoadContentData() {
  ContentData data;
  data.settings = LoadGameSettings();
  data.sounds = LoadSoundTable();
  data.soundGroup = std::make_shared<AudioMixerGroup>("Master");
  data.levels = LoadLevelContent();
  data.objects = LoadLevelObjects();
  data.player = LoadPlayerContent();
  data.camera = LoadCameraContent();
  data.effects = LoadEffectsContent();
  data.ui = LoadUiContent();
  data.tuning = MakeGameTuning(data.levels, data.objects, data.player, data.camera);
  CheckGameAssets();
  return data;
}

void AddFlowObjects(World& world, const ContentData& content) {
  FILE_LOCAL::AddSaveStore(world, content);
  FILE_LOCAL::AddAudioManager(world, content);
  FILE_LOCAL::AddRunManager(world, content.ui);
  world.CreateGameObject("Music").AddComponent<MusicCtrl>();
}

GameObject& AddMainCamera(World& world) {
  GameObject& camera = world.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 0, -10});
  // The world's sprites are drawn texel for texel and enlarged evenly.
  camera.AddComponent<Camera>().pixelArtPixelsPerUnit = kSpritePixelsPerUnit;
  camera.AddComponent<CameraBrain>();
  return camera;
}

}  // namespace updraft
