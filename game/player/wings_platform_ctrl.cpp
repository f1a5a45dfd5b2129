#include "game/player/wings_platform_ctrl.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/camera/ripple_effect.h"
#include "game/flow/feel_prefs.h"
#include "game/camera/shake_platform_ctrl.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/level/env_spwaner_ctrl.h"
#include "game/player/pick_up_burst.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/switch_off_below_camera.h"
#include "engine/core/run_event_log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A scene without a ripple effect skips the step.
void EmitRipple(World& world, RippleEffect* ripple, Vector2 position) {
  if (FeelPrefs::MotionReduced(world)) return;
  if (ripple && ripple->isActiveAndEnabled()) ripple->Emit(position);
}

}  // namespace FILE_LOCAL
}  // namespace

// Found once: a pick-up is a contact, where nothing searches the world.
void WingsPlatformCtrl::Start() { ripple_ = world().FindObjectOfType<RippleEffect>(); }

void WingsPlatformCtrl::Update() {
  SwitchOffBelowCamera(gameObject());
}

void WingsPlatformCtrl::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  if (Rigidbody2D* body = other.attachedRigidbody()) {
    if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Pickup, "wings");
    FeelPrefs::BuzzPickUp(world());
    if (isNessasoryPowerUp && EnvSpwanerCtrl::instance)
      EnvSpwanerCtrl::instance->onEssentialPowerUpWingsActivated(flyDurationInSeconds);
    if (auto* player = body->gameObject().GetComponent<PlayerAltJumpCtrl>())
      player->SetPlayerFlyVariables(flyDurationInSeconds, speedAtEverySecond, false);
    AudioManagerCtrl::PlayOnInstance(AudioConstants::WINGS_ACQUIRED);
    if (auto* shake = GetComponent<ShakePlatformCtrl>()) shake->ShakeCamera();
    FILE_LOCAL::EmitRipple(world(), ripple_.Get(), {0, 0});
    PlayPickUpBurst(particleDestroySystem.Get(), gameObject());
  }
  gameObject().SetActive(false);
}

}  // namespace updraft
