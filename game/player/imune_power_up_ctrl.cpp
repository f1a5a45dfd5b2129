#include "game/player/imune_power_up_ctrl.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/camera/shake_platform_ctrl.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/player/parent_animator.h"
#include "game/player/pick_up_burst.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "engine/core/run_event_log.h"
#include "game/flow/feel_prefs.h"

namespace updraft {

void ImunePowerUpCtrl::Start() {
  shakePlatformCtrl = GetComponent<ShakePlatformCtrl>();
  TakeParentAnimator(*this, anim);
}

void ImunePowerUpCtrl::OnTriggerEnter2D(Collider2D& other) { PickUp(other); }

void ImunePowerUpCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.collider) PickUp(*collision.collider);
}

void ImunePowerUpCtrl::PickUp(Collider2D& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  ShakePlatformCtrl* shake = shakePlatformCtrl.Get();
  if (shake) shake->ShakeCamera();
  if (Animator* a = anim.Get()) {
    a->SetTrigger("BreakTile");
  } else {
    if (shake) shake->ShakeCamera();
    PlayPickUpBurst(particleDestroySystem.Get(), gameObject());
    gameObject().SetActive(false);
  }
  if (Rigidbody2D* body = other.attachedRigidbody()) {
    if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Pickup, addImunity ? "immunity" : "boost");
    FeelPrefs::BuzzPickUp(world());
    auto* player = body->gameObject().GetComponent<PlayerAltJumpCtrl>();
    if (addImunity) {
      if (player) player->SetPlayerFlyVariables(speedAtEverySecond, jumpForce, true);
      AudioManagerCtrl::PlayOnInstance(AudioConstants::IMUNITY_JUMP_ACQUIRED);
    } else {
      AudioManagerCtrl::PlayOnInstance(AudioConstants::BOOST_JUMP_ACQUIRED);
      if (player) player->ApplyBoostJump(false, jumpForce);
    }
  }
  gameObject().SetActive(false);
}

}  // namespace updraft
