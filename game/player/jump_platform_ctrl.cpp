#include "game/player/jump_platform_ctrl.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/camera/shake_platform_ctrl.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/parent_animator.h"
#include "game/player/switch_off_below_camera.h"
#include "engine/core/run_event_log.h"

namespace updraft {

void JumpPlatformCtrl::Start() {
  shakePlatformCtrl = GetComponent<ShakePlatformCtrl>();
  TakeParentAnimator(*this, anim);
}

void JumpPlatformCtrl::Update() {
  SwitchOffBelowCamera(gameObject());
}

void JumpPlatformCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& other = collision.gameObject();
  if (other.CompareTag("SpriteDestroyer")) return;
  // relativeVelocity is ours minus the other's; the rule wants the other's minus ours.
  const float v = -collision.relativeVelocity.y;
  if (v > 0) return;
  if (ShakePlatformCtrl* shake = shakePlatformCtrl.Get()) shake->ShakeCamera();
  Rigidbody2D* body = collision.collider ? bodyOf_.Get(Ref<GameObject>(collision.collider->gameObject())) : nullptr;
  if (!body) return;
  PlayerAltJumpCtrl* player = playerOf_.Get(Ref<GameObject>(other));
  if (!player) return;
  player->JumpAnimMethod();
  body->SetVelocity({body->velocity().x, jumpForce});
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Land, ObjectPoolerCtrl::PoolKeyOf(gameObject()));
  AudioManagerCtrl::PlayOnInstance(AudioConstants::PLATFORM_JUMP);
  if (Animator* a = anim.Get(); a && !isBreakable) a->SetTrigger("bounce");
}

}  // namespace updraft
