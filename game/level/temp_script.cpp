/*
 * Uses the pooler's static helper, so no pool needs to exist.
 */
#include "game/level/temp_script.h"

#include "engine/core/game_object.h"
#include "game/level/object_pooler_ctrl.h"

namespace updraft {

void tempScript::Start() { ObjectPoolerCtrl::activateAllChildren(gameObject()); }

}  // namespace updraft
