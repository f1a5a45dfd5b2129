#include "game/player/player_look_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_alt_jump_ctrl.h"
#include "game/player/player_leving_game_area_ctrl.h"

namespace updraft {

void PlayerLookCtrl::Start() {
  ctrl_ = GetComponent<PlayerAltJumpCtrl>();
  body_ = GetComponent<Rigidbody2D>();
  renderer_ = GetComponent<SpriteRenderer>();
  area_ = GetComponent<PlayerLevingGameAreaCtrl>();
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
    ShowWrapCopy(nullptr, *renderer, 0);
    return;
  }
  const float speedY = body->velocity().y;
  const bool flying = ctrl && ctrl->playerFlyObject.isFlyActivated;

  const std::shared_ptr<const Sprite>& pose = speedY < 0 && !flying && fallingSprite ? fallingSprite : risingSprite;
  if (pose && renderer->sprite != pose) renderer->sprite = pose;

  // Wings show in a wings flight (the ring marks an immune one) on a living character.
  GameObject* ring = ctrl ? ctrl->imunityRing.Get() : nullptr;
  const bool wings = flying && !(ring && ring->activeSelf()) && renderer->enabled();
  if (GameObject* worn = wornWings.Get()) {
    if (worn->activeSelf() != wings) worn->SetActive(wings);
    if (SpriteRenderer* wingsLook = wornLook_.Get(wornWings)) {
      bool shown = true;
      const float left = ctrl ? ctrl->playerFlyObject.duration - world().time().time() : kEndWarningSeconds;
      if (wings && left < kEndWarningSeconds)
        for (float edge : endBlinks)
          if (kEndWarningSeconds - left >= edge) shown = !shown;
      if (wingsLook->color.a != (shown ? 1.0f : 0.0f)) wingsLook->color.a = shown ? 1.0f : 0.0f;
    }
  }

  if (speedY > kLaunchSpeed && lastSpeedY_ <= kLaunchSpeed * 0.5f && !flying)
    stretchLeft_ = 2 * stretchFrameSeconds;
  lastSpeedY_ = speedY;
  Vector2 size = restSize;
  if (stretchLeft_ > 0) {
    size = stretchLeft_ > stretchFrameSeconds ? stretchSizes[0] : stretchSizes[1];
    stretchLeft_ -= world().time().deltaTime();
  }
  if (renderer->size() != size) renderer->SetSize(size);

  // The wrap takes the character from beyond one side edge to inside the
  // other: its copy one wrap away shows the part that has left entering there.
  const PlayerLevingGameAreaCtrl* area = area_.Get();
  const Camera* camera = Camera::main(world());
  float shift = 0;
  if (area && !area->isGameOverOnCollision && camera) {
    const float x = transform().position().x - camera->transform().position().x;
    const float edge = area->cameraWidth * 0.5f - renderer->size().x * 0.5f;
    const float jump = area->wrapLimit() + area->wrapTo();
    if (x > edge) shift = -jump;
    else if (x < -edge) shift = jump;
  }
  ShowWrapCopy(area, *renderer, shift);
}

void PlayerLookCtrl::ShowWrapCopy(const PlayerLevingGameAreaCtrl*, const SpriteRenderer& renderer, float shift) {
  const bool shown = shift != 0 && renderer.enabled();
  auto mirror = [shown, shift](GameObject* copy, SpriteRenderer* look, const SpriteRenderer* of, const Transform* at) {
    if (!copy) return;
    if (copy->activeSelf() != (shown && of)) copy->SetActive(shown && of);
    if (!shown || !of) return;
    if (!look) return;
    look->sprite = of->sprite;
    look->color = of->color;
    look->flipX = of->flipX;
    look->flipY = of->flipY;
    look->sortingOrder = of->sortingOrder;
    if (look->size() != of->size()) look->SetSize(of->size());
    // The copy hangs from the character: its place is the original's, one wrap along.
    const Vector3 local = at ? at->localPosition() : Vector3{0, 0, 0};
    copy->transform().SetLocalPosition({local.x + shift, local.y, local.z});
  };
  mirror(wrapCopy.Get(), wrapCopyLook_.Get(wrapCopy), &renderer, nullptr);
  GameObject* worn = wornWings.Get();
  mirror(wrapWingsCopy.Get(), wrapWingsLook_.Get(wrapWingsCopy),
         worn && worn->activeInHierarchy() ? wornLook_.Get(wornWings) : nullptr, worn ? &worn->transform() : nullptr);
}

}  // namespace updraft
