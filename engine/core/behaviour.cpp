/*
 * Forwards coroutine and unhook requests to the world, passing this behaviour along to say whose
 * they are.
 */
#include "engine/core/behaviour.h"

#include "engine/core/world.h"

namespace updraft {

RoutineId Behaviour::StartCoroutine(Routine routine) { return world().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineId id) { world().StopRoutine(*this, id); }
void Behaviour::StopAllCoroutines() { world().StopRoutines(*this); }
// An override that calls this base version takes itself off the list.
void Behaviour::OnRenderImage(RenderTexture&, RenderTexture&) { Unhook(Hook::RenderImage); }
void Behaviour::Unhook(Hook hook) { world().Unhook(*this, hook); }

}  // namespace updraft
