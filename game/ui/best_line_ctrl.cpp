#include "game/ui/best_line_ctrl.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/score_manager_ctrl.h"

namespace updraft {

void BestLineCtrl::Start() {
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  best_ = manager ? manager->highScore : 0;
  // A run already past the best (after a continue) has nothing left to pass.
  if (best_ <= 0 || !manager || manager->currentScore > best_) {
    gameObject().SetActive(false);
    return;
  }
  const Vector3 at = transform().position();
  transform().SetPosition({at.x, manager->HeightOfScore(best_ + 1), at.z});
  if (SpriteRenderer* renderer = line.Get()) renderer->color = color;
}

void BestLineCtrl::LateUpdate() {
  if (passed_) return;
  ScoreManagerCtrl* manager = ScoreManagerCtrl::instance;
  if (!manager || manager->currentScore <= best_) return;
  passed_ = true;
  if (SpriteRenderer* renderer = line.Get()) renderer->color = passedColor;
  if (ParticleSystem* sparkles = burst.Get()) sparkles->Play();
  AudioManagerCtrl::PlayOnInstance("NewBest");
}

}  // namespace updraft
