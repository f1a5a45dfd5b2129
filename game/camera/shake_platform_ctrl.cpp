#include "game/camera/shake_platform_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/run_event_log.h"
#include "engine/rig/impulse_source.h"
#include "game/flow/feel_prefs.h"
#include "game/level/object_pooler_ctrl.h"

namespace updraft {

void ShakePlatformCtrl::Start() { impulseDefinition = GetComponent<ImpulseSource>(); }

void ShakePlatformCtrl::ShakeCamera() {
  ImpulseSource* source = impulseDefinition.Get();
  if (!source) return;
  if (FeelPrefs::MotionReduced(world())) return;
  source->GenerateImpulse();
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Shake, ObjectPoolerCtrl::PoolKeyOf(gameObject()));
}

}  // namespace updraft
