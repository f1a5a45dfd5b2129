#include "game/player/death_tumble_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/feel_prefs.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {

void DeathTumbleCtrl::Start() { renderer_ = GetComponent<SpriteRenderer>(); }

void DeathTumbleCtrl::Play(float awayX) {
  if (playing_) return;
  playing_ = true;
  elapsed_ = 0;
  angle_ = 0;
  velocity_ = {awayX < 0 ? -knockSpeed.x : knockSpeed.x, knockSpeed.y};
  // A tumble past a side edge leaves the view; it does not wrap round.
  if (auto* wrap = GetComponent<PlayerLevingGameAreaCtrl>()) wrap->SetEnabled(false);
  if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* renderer = renderer_.Get()) {
    ownSprite_ = renderer->sprite;
    if (flashes && !FeelPrefs::MotionReduced(world()) && flashSprite && flashSeconds > 0) {
      renderer->sprite = flashSprite;
      flashing_ = true;
    }
  }
}

void DeathTumbleCtrl::Update() {
  if (!playing_) return;
  const float dt = world().time().deltaTime();
  if (dt <= 0) return;
  elapsed_ += dt;
  if (flashing_ && elapsed_ >= flashSeconds) {
    flashing_ = false;
    if (SpriteRenderer* renderer = renderer_.Get()) renderer->sprite = ownSprite_;
  }
  if (elapsed_ < freezeSeconds) return;
  velocity_.y += gravity * dt;
  Vector3 at = transform().position();
  at.x += velocity_.x * dt;
  at.y += velocity_.y * dt;
  transform().SetPosition(at);
  // Spun the way it was knocked, as a body struck on its side would.
  angle_ += (velocity_.x < 0 ? 1.0f : -1.0f) * spinDegreesPerSecond * dt;
  transform().SetEulerZ(angle_);
}

}  // namespace updraft
