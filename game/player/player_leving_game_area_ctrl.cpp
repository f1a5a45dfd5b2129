#include "game/player/player_leving_game_area_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/player_alt_jump_ctrl.h"

namespace updraft {

void PlayerLevingGameAreaCtrl::Awake() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  rb = GetComponent<Rigidbody2D>();
  player_ = GetComponent<PlayerAltJumpCtrl>();
}

void PlayerLevingGameAreaCtrl::Start() {
  GameObject* rinkObject = rink.Get();
  const SpriteRenderer* rinkRenderer = rinkObject ? rinkObject->GetComponent<SpriteRenderer>() : nullptr;
  if (!rinkRenderer) return;
  cameraWidth = rinkRenderer->bounds().size().x;
  if (const SpriteRenderer* own = spriteRenderer.Get()) playerWidth = own->size().x;
}

void PlayerLevingGameAreaCtrl::Update() {
  if (isGameOverOnCollision) return;
  const Camera* camera = Camera::main(world());
  const Rigidbody2D* body = rb.Get();
  if (!camera || !body) return;
  PlayerAltJumpCtrl* player = player_.Get();
  const float cx = camera->transform().position().x;
  const float px = body->position().x;
  const float right = cx + wrapLimit();
  const float left = cx - wrapLimit();
  if (px > right || px < left) {
    if (isPlayerMoved) {
      isPlayerMoved = false;
      return;
    }
    if (player) player->MakePlayerVisibleorInvisible(0);
    MoveTo(px > right ? cx - wrapTo() : cx + wrapTo());
    isPlayerMoved = true;
  } else {
    if (player) player->MakePlayerVisibleorInvisible(0);
    isPlayerMoved = false;
  }
}

void PlayerLevingGameAreaCtrl::MoveTo(float x) {
  Vector3 p = transform().position();
  p.x = x;
  if (PlayerAltJumpCtrl* player = player_.Get())
    player->MovePlayerPosition(p);
  else
    transform().SetPosition(p);
}

}  // namespace updraft
