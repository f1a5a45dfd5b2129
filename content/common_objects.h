#pragma once
// Objects both scenes carry, and the checked content they are built from.
// Each scene holds its own copy of the game-flow singletons so that either
// scene can be the first; copies in a later scene destroy themselves.
#include <memory>
#include <vector>

#include "content/camera_content.h"
#include "content/effects_content.h"
#include "content/game_tuning.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "content/settings.h"
#include "content/ui_content.h"
#include "game/flow/audio_manager_ctrl.h"

namespace updraft {

class AudioMixerGroup;
class GameObject;
class World;

/// Everything loaded from content/ at start, shared by every build of a scene.
struct ContentData {
  GameSettings settings;
  std::vector<AudioManagerCtrl::Sound> sounds;
  std::shared_ptr<AudioMixerGroup> soundGroup;
  LevelContentData levels;
  LevelObjectKinds objects;
  PlayerContentData player;
  CameraContentData camera;
  EffectsContentData effects;
  UiContentData ui;
  /// The tuned numbers read beyond their one user, from the data above.
  GameTuning tuning;
};

/// Loads and checks content/settings.json, content/sounds.json (with the
/// clips), content/levels.json, content/objects.json, content/player.json,
/// content/camera.json and content/effects.json,
/// and decodes every sprite and shader the scenes use (CheckGameAssets).
/// Throws ContentError naming the file and the field.
ContentData LoadContentData();

/// The game-flow singletons in the order their start must run: the save
/// store, the sound player, then the run manager (which reads the best score
/// from the save store) with its loading screen, and the background music.
/// Add these first in a scene.
void AddFlowObjects(World& world, const ContentData& content);

/// "Main Camera": tag "MainCamera", an orthographic Camera and the rig's CameraBrain.
GameObject& AddMainCamera(World& world);

}  // namespace updraft
