#include "game/player/ghost_ctrl.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/daily_climb.h"
#include "game/flow/ghost_path.h"

namespace updraft {

void GhostCtrl::Start() {
  rendererComp = GetComponent<SpriteRenderer>();
  daily_ = &DailyClimb::Of(world());
  if (SpriteRenderer* renderer = rendererComp.Get()) renderer->SetEnabled(false);
}

bool GhostCtrl::isShowing() const {
  const SpriteRenderer* renderer = rendererComp.Get();
  return renderer && renderer->enabled();
}

void GhostCtrl::LateUpdate() {
  SpriteRenderer* renderer = rendererComp.Get();
  if (!renderer || !daily_) return;
  const GhostPath* ghost = daily_->ghost();
  // The frame about to be recorded for the run in play: the ghost stands
  // where the best run stood in the same play frame.
  const int frame = daily_->playFrame();
  if (!ghost || frame >= ghost->frames()) {
    renderer->SetEnabled(false);
    return;
  }
  if (frame == shownFrame_) return;
  const Vector2 at = ghost->At(frame);
  shownFrame_ = frame;
  const Vector3 p = transform().position();
  transform().SetPosition({at.x, at.y, p.z});
  renderer->SetEnabled(true);
}

}  // namespace updraft
