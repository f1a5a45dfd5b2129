/*
 * Breaks a platform in two stages: a landing sets the trigger on the animator, then Update polls
 * layer 0 each frame until the closing state appears. The object stays active in between, so
 * another landing meanwhile is recorded and triggers again.
 */
#include "game/player/platform_breakable_ctrl.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision_2d.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/player/parent_animator.h"
#include "engine/core/run_event_log.h"

namespace updraft {

void PlatformBreakableCtrl::Start() {
  TakeParentAnimator(*this, anim);
}

void PlatformBreakableCtrl::Update() {
  if (Animator* a = anim.Get(); a && a->GetCurrentAnimatorStateInfo(0).IsName("ResetBreakableTileAnim"))
    gameObject().SetActive(false);
}

void PlatformBreakableCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (!collision.gameObject().CompareTag("Player")) return;
  // relativeVelocity is ours minus the other's; only a body coming down (or level) counts.
  if (-collision.relativeVelocity.y > 0) return;
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Break, ObjectPoolerCtrl::PoolKeyOf(gameObject()));
  Animator* a = anim.Get();
  // Update waits for an animator state, so without an animator the platform has to be switched off
  // here.
  if (!a) {
    gameObject().SetActive(false);
    return;
  }
  a->SetTrigger("BreakTile");
  AudioManagerCtrl::PlayOnInstance(AudioConstants::BREAKABLE_PLATFORM_JUMP);
}

}  // namespace updraft
