#pragma once
// The player's part of the game scene: the character template (with its
// immunity ring and particle systems), the normal and breakable platform
// templates, and the hand-placed start column with its hazards. The tuning
// comes from content/player.json (PlayerContentData).
#include <optional>

#include "content/effects_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "engine/core/template.h"
#include "engine/math/types.h"
#include "game/player/camera_y_pos_class.h"

namespace updraft {

class GameObject;
class ParticleSystem;
class World;

/// Gives `object` the camera shake of `shake`: an ImpulseSource with those
/// settings and the ShakePlatformCtrl that fires it.
void AddShake(GameObject& object, const ShakeData& shake);
/// A child `name` of `parent` with a particle system of `look`, drawing
/// `sprite` (a world sprite file), simulated in world space, not playing.
ParticleSystem& AddParticleLook(World& world, GameObject& parent, const char* name, const char* sprite,
                                const ParticleLookData& look);

/// The character: tag "Player", sprite, box collider, dynamic body (gravity
/// scale 1, no drag), PlayerAltJumpCtrl (steering speed, flight colour and
/// particle looks from `content`, the camera's target heights `screenY`),
/// PlayerLevingGameAreaCtrl (wrapping on a 10-unit field), the ring child and
/// the four particle systems. Placed at `content.spawn`.
Template MakePlayerTemplate(const PlayerContentData& content, const CameraYPosClass& screenY);
/// Adds the character spawner and the start column of platforms with its
/// hazards (the level objects "NormalPlatform", "BreakablePlatform" and
/// "Spike" of `objects`, shaking as `effects` says) to the scene being built.
/// `screenY` are the camera's target heights of the character
/// (content/camera.json). `vcam` is the virtual camera object with the camera
/// axis lock, or nullptr when the scene has none yet; `rink` likewise.
void AddPlayerObjects(World& world, const PlayerContentData& content, const CameraYPosClass& screenY,
                      const LevelObjectKinds& objects, GameObject* vcam = nullptr, GameObject* rink = nullptr,
                      const EffectsContentData* effects = nullptr);

}  // namespace updraft
