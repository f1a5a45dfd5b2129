#include "game/level/remove_sprites_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_rig_system.h"
#include "engine/rig/virtual_camera.h"
#include "game/flow/constants.h"
#include "game/flow/feel_prefs.h"
#include "game/flow/score_manager_ctrl.h"
#include "engine/core/run_event_log.h"

namespace updraft {

void RemoveSpritesCtrl::LateUpdate() {
  Camera* camera = Camera::main(world());
  if (!camera) return;
  float cameraY = camera->transform().position().y;
  if (!vcam) {
    vcam = CameraRigSystem::Of(world()).ActiveVirtualCamera();
    if (!vcam) return;
  } else if (!(lastVertPos < cameraY + 1)) {
    // The camera dropped by a unit or more since the last move: stay put.
    return;
  }
  float orthographicSize = vcam->lens.orthographicSize;
  transform().SetPosition({transform().position().x, cameraY - orthographicSize + offsetY, 0});
  lastVertPos = cameraY;
}

void RemoveSpritesCtrl::OnTriggerEnter2D(Collider2D& other) { Remove(other.gameObject()); }

void RemoveSpritesCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  if (collision.collider) Remove(collision.collider->gameObject());
}

void RemoveSpritesCtrl::Remove(GameObject& touching) {
  // Read before the first step, which may already switch the character off
  // (a character below a parent of another tag).
  const bool wasActive = touching.activeSelf();
  if (Transform* parent = touching.transform().parent()) {
    GameObject& parentObject = parent->gameObject();
    if (parentObject.CompareTag(touching.tag())) parentObject.SetActive(false);
    else touching.SetActive(false);
  }
  if (touching.CompareTag(Constants::TAG_PLAYER)) {
    // Once per contact: the character is inactive from now on and meets nothing more.
    touching.SetActive(false);
    if (auto* log = RunEventLog::Find(world()); log && wasActive) log->Record(RunEventKind::Death, "fall");
    if (wasActive && ScoreManagerCtrl::instance) {
      ScoreManagerCtrl::instance->lastRunEnd.SetFall();
      FeelPrefs::BuzzDeath(world());
      ScoreManagerCtrl::instance->GameOverPage();
    }
  }
}

}  // namespace updraft
