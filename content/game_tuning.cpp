#include "content/game_tuning.h"

#include <algorithm>

#include "content/camera_content.h"
#include "content/level_objects.h"
#include "content/player_content.h"
#include "content/sprite_library.h"
#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "game/player/player_leving_game_area_ctrl.h"
#include "game/player/player_look_ctrl.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Holds the published record for as long as the world lives; no phase work.
class TuningHolder : public System {
 public:
  std::shared_ptr<const GameTuning> tuning;
};

float SpriteWidth(const std::string& file) {
  const std::shared_ptr<const Sprite> sprite = LoadWorldSprite(file);
  return sprite ? sprite->size().x : 0;
}

}  // namespace FILE_LOCAL
}  // namespace

float GameTuning::Steering::WrapLimit() const {
  return PlayerLevingGameAreaCtrl::WrapLimit(fieldWidth, characterWidth, wrapInset);
}

float GameTuning::Steering::WrapTo() const { return PlayerLevingGameAreaCtrl::WrapTo(fieldWidth, characterWidth); }

const GameTuning* GameTuning::Of(const World& world) {
  const auto* holder = world.GetSystem<FILE_LOCAL::TuningHolder>();
  return holder ? holder->tuning.get() : nullptr;
}

void GameTuning::Publish(World& world, std::shared_ptr<const GameTuning> tuning) {
  world.GetOrAddSystem<FILE_LOCAL::TuningHolder>().tuning = std::move(tuning);
}

GameTuning MakeGameTuning(const LevelContentData& levels, const LevelObjectKinds& objects,
                          const PlayerContentData& player, const CameraContentData& camera) {
  // The power-ups' and hazards' parts, as their factories read them.
  GameTuning t = objects.tuned;

  t.jump.launchSpeed = objects.jumpForce;
  t.jump.risingGravity = player.risingGravity;
  t.jump.fallingGravity = player.fallingGravity;

  // The wrap measures the rink and the character's sprite at start (PlayerLevingGameAreaCtrl::Start).
  t.steering.sideSpeed = player.movementSpeed;
  t.steering.fieldWidth = FILE_LOCAL::SpriteWidth(camera.rinkSprite);
  t.steering.characterWidth = player.look.size.x;
  t.steering.wrapInset = player.wrapInset;

  t.character.box = player.box;
  t.character.spawn = player.spawn;

  t.framing.screenX = camera.screenX;
  t.framing.screenY = camera.screenY.defaultPos;
  t.framing.flightScreenY = camera.screenY.flyPos;
  t.framing.xDamping = camera.xDamping;
  t.framing.yDamping = camera.yDamping;
  t.framing.deadZoneHeight = camera.deadZoneHeight;
  t.framing.deadZoneTop = camera.deadZoneTop;
  t.framing.deadZoneBottom = camera.deadZoneBottom;
  t.framing.viewHalfHeight = levels.cameraHeight;

  t.flights.ringFadeSeconds = player.ringFadeSeconds;
  t.flights.ringEndsEarlySeconds = player.ringEndsEarlySeconds;
  t.flights.ringLossSeconds = kRingLossSeconds;
  t.flights.wingsWarningSeconds = PlayerLookCtrl::kEndWarningSeconds;
  t.flights.trailSeconds = player.flyTrail.lifetime.max;

  t.remover.belowView = -levels.removerOffsetY;
  t.remover.size = objects.removerSize;
  return t;
}

}  // namespace updraft
