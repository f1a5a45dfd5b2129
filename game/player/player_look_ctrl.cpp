#include "game/player/player_look_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft {

void PlayerLookCtrl::Start() {
  ctrl_ = GetComponent<PlayerAltJumpCtrl>();
  body_ = GetComponent<Rigidbody2D>();
  renderer_ = GetComponent<SpriteRenderer>();
  if (GameObject* wings = wornWings.Get()) wings->SetActive(false);
}

void PlayerLookCtrl::LateUpdate() {
  SpriteRenderer* renderer = renderer_.Get();
  Rigidbody2D* body = body_.Get();
  PlayerAltJumpCtrl* ctrl = ctrl_.Get();
  if (!renderer || !body) return;
  // A hit character shows its tumble, not a pose.
  if (ctrl && ctrl->isDying()) {
    if (GameObject* worn = wornWings.Get(); worn && worn->activeSelf()) worn->SetActive(false);
    return;
  }
  const float speedY = body->velocity().y;
  const bool flying = ctrl && ctrl->playerFlyObject.isFlyActivated;

  const std::shared_ptr<const Sprite>& pose = speedY < 0 && !flying && fallingSprite ? fallingSprite : risingSprite;
  if (pose && renderer->sprite != pose) renderer->sprite = pose;

  // Wings show in a wings flight (the ring marks an immune one) on a living character.
  GameObject* ring = ctrl ? ctrl->imunityRing.Get() : nullptr;
  const bool wings = flying && !(ring && ring->activeSelf()) && renderer->enabled();
  if (GameObject* worn = wornWings.Get(); worn && worn->activeSelf() != wings) worn->SetActive(wings);

  if (speedY > kLaunchSpeed && lastSpeedY_ <= kLaunchSpeed * 0.5f && !flying)
    stretchLeft_ = 2 * stretchFrameSeconds;
  lastSpeedY_ = speedY;
  Vector2 size = restSize;
  if (stretchLeft_ > 0) {
    size = stretchLeft_ > stretchFrameSeconds ? stretchSizes[0] : stretchSizes[1];
    stretchLeft_ -= world().time().deltaTime();
  }
  if (renderer->size() != size) renderer->SetSize(size);
}

}  // namespace updraft
