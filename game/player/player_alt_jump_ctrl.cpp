#include "game/player/player_alt_jump_ctrl.h"

#include "engine/anim/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"
#include "engine/ui/event_system.h"
#include "game/camera/shake_platform_ctrl.h"
#include "game/camera/camera_axis_lock_ctrl.h"
#include "game/flow/audio_constants.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "game/flow/feel_prefs.h"
#include "game/player/death_tumble_ctrl.h"
#include "engine/core/run_event_log.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

bool RingOn(const Ref<GameObject>& ring) {
  const GameObject* object = ring.Get();
  return object && object->activeSelf();
}

Animator* RingAnimator(const Ref<GameObject>& ring) {
  GameObject* object = ring.Get();
  return object ? object->GetComponent<Animator>() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void PlayerAltJumpCtrl::Awake() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  animator = FILE_LOCAL::RingAnimator(imunityRing);
  rb = GetComponent<Rigidbody2D>();
  playerFlyObject = Fly{};
  anim = FILE_LOCAL::RingAnimator(imunityRing);
  collider_ = GetComponent<Collider2D>();
}

void PlayerAltJumpCtrl::Start() {
  if (GameObject* ring = imunityRing.Get()) ring->SetActive(false);
  // Taken before any flight recolours the sprite; OnPlayerFlyDisabled restores this colour.
  if (SpriteRenderer* renderer = spriteRenderer.Get()) playerColor = renderer->color;
  if (ParticleSystem* dust = dustTrailPS.Get()) dust->main.startColor = playerColor;
  screenCenterX = static_cast<float>(world().screen().width) * 0.5f;
}

void PlayerAltJumpCtrl::Update() {
  Input& input = Input::Of(world());
  if (!productionMode) {
    movement = input.GetAxisRaw("Horizontal") * movementSpeed;
    return;
  }
  if (input.touchCount() == 0) {
    // A keyboard steers too (arrows, A/D); touches come first.
    movement = input.GetAxisRaw("Horizontal") * movementSpeed;
    return;
  }
  // A finger on a button must not steer; the system may not exist in a scene without UI.
  if (const EventSystem* events = world().GetSystem<EventSystem>(); events && events->currentSelectedGameObject())
    return;
  // The last touch in the list decides. On a screen 1080 wide, x = 700 steers right, x = 200
  // steers left, and exactly 540 keeps the previous movement.
  const float x = input.GetTouch(input.touchCount() - 1).position.x;
  if (x > screenCenterX)
    movement = movementSpeed;
  else if (x < screenCenterX)
    movement = -movementSpeed;
}

void PlayerAltJumpCtrl::FixedUpdate() {
  Rigidbody2D* body = rb.Get();
  float gravity = risingGravity;
  if (body) {
    body->SetVelocity({movement, body->velocity().y});
    if (body->velocity().y < 0) {
      JumpFallingAnimMethod();
      GroundHitAnimMethod(false);
      gravity = fallingGravity;
    }
  }
  Physics2D::Of(world()).SetGravity({0, gravity});
  MakePlayerFly();
}

void PlayerAltJumpCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& other = collision.gameObject();
  if (other.CompareTag("Enemy")) {
    AudioManagerCtrl::PlayOnInstance(AudioConstants::GAME_OVER);
    if (ParticleSystem* trail = flytrailParticleSystem.Get()) trail->Stop();
    if (GameObject* ring = imunityRing.Get()) ring->SetActive(false);
    if (auto* shake = other.GetComponent<ShakePlatformCtrl>()) shake->ShakeCamera();
    // Two enemies met in one step must not end the run twice.
    if (!isDying_) {
      isDying_ = true;
      hitFromX_ = other.transform().position().x;
      if (ScoreManagerCtrl::instance) ScoreManagerCtrl::instance->lastRunEnd.SetHazard(other);
      FeelPrefs::BuzzDeath(world());
      if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::Death, "enemy");
      StartCoroutine(DeathRoutine());
    }
  } else if (other.CompareTag("SpriteDestroyer")) {
    // The remover ends the run itself.
    AudioManagerCtrl::PlayOnInstance(AudioConstants::GAME_OVER);
  }
}

void PlayerAltJumpCtrl::OnTriggerEnter2D(Collider2D& other) {
  // The remover meets static platforms only as a trigger, so the character
  // hears of it this way; the sound is the same as for a solid touch.
  if (other.attachedRigidbody() ? other.attachedRigidbody()->gameObject().CompareTag("SpriteDestroyer")
                                : other.gameObject().CompareTag("SpriteDestroyer"))
    AudioManagerCtrl::PlayOnInstance(AudioConstants::GAME_OVER);
}

Routine PlayerAltJumpCtrl::DeathRoutine() {
  if (Rigidbody2D* body = rb.Get()) body->SetSimulated(false);
  // With a tumble the character is seen knocked out of the view; without
  // one it vanishes in its burst.
  if (auto* tumble = GetComponent<DeathTumbleCtrl>())
    tumble->Play(transform().position().x - hitFromX_);
  else if (SpriteRenderer* renderer = spriteRenderer.Get())
    renderer->SetEnabled(false);
  if (ParticleSystem* burst = destroyParticleSystem.Get()) burst->Play();
  if (ParticleSystem* trail = flytrailParticleSystem.Get()) trail->gameObject().SetActive(false);
  if (ParticleSystem* dust = dustTrailPS.Get()) dust->gameObject().SetActive(false);
  co_await WaitForSeconds{1.0f};
  gameObject().SetActive(false);
  if (ScoreManagerCtrl::instance) ScoreManagerCtrl::instance->GameOverPage();
}

void PlayerAltJumpCtrl::JumpAnimMethod() {
  SpriteRenderer* renderer = spriteRenderer.Get();
  if (renderer && renderer->enabled() && !isDying_) CreateDustPS();
}

void PlayerAltJumpCtrl::CreateDustPS() {
  if (ParticleSystem* dust = dustTrailPS.Get()) dust->Play();
  if (ParticleSystem* trail = jumpTrailPs.Get()) trail->Play();
}

void PlayerAltJumpCtrl::JumpFallingAnimMethod() {
  if (Animator* a = animator.Get()) a->SetBool("isPlayerFalling", true);
}

void PlayerAltJumpCtrl::GroundHitAnimMethod(bool isGroundHit) {
  if (Animator* a = animator.Get()) a->SetBool("GroundHit", isGroundHit);
}

void PlayerAltJumpCtrl::MovePlayerPosition(const Vector3& position) { transform().SetPosition(position); }

void PlayerAltJumpCtrl::MakePlayerVisibleorInvisible(float /*alpha*/) {
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->color.a = 1;
}

GameObject* PlayerAltJumpCtrl::GetVcamCamreaObject() {
  // The camera is looked up on first need and then kept. While no main camera, brain or active
  // virtual camera exists the result is null, and the next call tries again.
  if (!vcam) {
    if (Camera* main = Camera::main(world()))
      if (auto* brain = main->GetComponent<CameraBrain>()) vcam = brain->ActiveVirtualCamera();
  }
  VirtualCamera* camera = vcam.Get();
  return camera ? &camera->gameObject() : nullptr;
}

// ---- Flight ------------------------------------------------------------------------------

void PlayerAltJumpCtrl::SetPlayerFlyVariables(float duration, float jumpForce, bool imunity) {
  // An ending flight's stop routine would end this new one too, a moment
  // after it began: call it off and show the ring whole again.
  if (flyStopRoutineIsRunning) {
    StopCoroutine(flyStopRoutine_);
    if (Animator* a = anim.Get(); a && a->controller && a->controller->FindState("DefaultState") >= 0)
      a->Play("DefaultState");
  }
  if (GameObject* ring = imunityRing.Get()) ring->SetActive(imunity);
  playerFlyObject.duration = world().time().time() + duration;
  playerFlyObject.isFlyActivated = true;
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::FlightStart, imunity ? "immunity" : "wings");
  playerFlyObject.jumpForce = jumpForce;
  flyStopRoutineIsRunning = false;
  if (ParticleSystem* trail = flytrailParticleSystem.Get()) trail->Stop();
}

void PlayerAltJumpCtrl::ApplyBoostJump(bool /*isImune*/, float jumpForce) {
  JumpAnimMethod();
  // Acts once and leaves the flight data alone; during a flight the next physics step overwrites
  // this speed with the flight's own.
  if (Rigidbody2D* body = rb.Get()) body->SetVelocity({body->velocity().x, jumpForce});
}

void PlayerAltJumpCtrl::MakePlayerFly() {
  if (!playerFlyObject.isFlyActivated) return;
  if (world().time().time() > playerFlyObject.duration && !flyStopRoutineIsRunning) {
    GameObject* ring = imunityRing.Get();
    if (ring && ring->activeSelf()) {
      flyStopRoutine_ = StartCoroutine(FlyStopRoutine(anim, "PlayerPowerUpLossAnim"));
    } else {
      EndFlight();
    }
  }
  if (Rigidbody2D* body = rb.Get()) body->SetVelocity({body->velocity().x, playerFlyObject.jumpForce});
  OnPlayerFlyEnabled();
}

void PlayerAltJumpCtrl::OnPlayerFlyEnabled() {
  ParticleSystem* trail = flytrailParticleSystem.Get();
  // Called in each step of a flight; a playing trail means the set-up below is already done.
  if (trail && trail->isPlaying()) return;
  SpriteRenderer* renderer = spriteRenderer.Get();
  GameObject* ring = imunityRing.Get();
  if (ring && ring->activeSelf()) {
    // As a trigger the collider gives no solid contacts, which is how an immune character passes
    // through platforms and enemies. A winged flight takes the other branch and stays solid.
    if (Collider2D* c = collider_.Get()) c->isTrigger = true;
    if (renderer) renderer->color = playerColor;
    if (trail) trail->main.startColor = playerColor;
  } else {
    if (Collider2D* c = collider_.Get()) c->isTrigger = false;
    if (renderer) renderer->color = flyTrailColor;
    if (ParticleSystem* burst = destroyParticleSystem.Get()) burst->main.startColor = flyTrailColor;
    if (trail) trail->main.startColor = flyTrailColor;
  }
  if (trail) trail->Play();
  ChangeCameraYScreenOffset(cameraYPosClass.flyPos);
}

void PlayerAltJumpCtrl::OnPlayerFlyDisabled() {
  ParticleSystem* trail = flytrailParticleSystem.Get();
  // A stopped trail counts as nothing left to undo. EndFlight therefore makes the collider solid
  // before calling this, as this exit would skip it.
  if (trail && trail->isStopped()) return;
  GameObject* ring = imunityRing.Get();
  if (Collider2D* c = collider_.Get()) c->isTrigger = false;
  if (ring && ring->activeSelf()) {
    ring->SetActive(false);
    if (trail) trail->main.startColor = flyTrailColor;
  }
  if (SpriteRenderer* renderer = spriteRenderer.Get()) renderer->color = playerColor;
  if (ParticleSystem* burst = destroyParticleSystem.Get()) burst->main.startColor = playerColor;
  if (trail) trail->Stop();
  ChangeCameraYScreenOffset(cameraYPosClass.defaultPos);
}

// `stateName` is a literal: the routine keeps only the view across frames.
Routine PlayerAltJumpCtrl::FlyStopRoutine(Ref<Animator> stopAnimator, std::string_view stateName) {
  flyStopRoutineIsRunning = true;
  const std::int32_t target = stateName == "DefaultState" ? defaultStateHash
                              : stateName == "PlayerPowerUpLossAnim"
                                  ? playerPowerUpLossAnimHash
                                  : Animator::StringToHash(std::string(Animator::kBaseLayer) + "." + std::string(stateName));
  Animator* a = stopAnimator.Get();
  // Without the animator or its state the animation is skipped rather than
  // waited for: a wait that can never end would keep the character flying.
  const bool hasState = a && a->controller && a->controller->FindState(stateName) >= 0;
  if (hasState) {
    a->CrossFadeInFixedTime(stateName, flyStopFadeSeconds);
    while (true) {
      a = stopAnimator.Get();
      // A frozen animator (ring switched off by another power-up) never gets there.
      if (!a || !a->isActiveAndEnabled() || a->GetCurrentAnimatorStateInfo(0).fullPathHash == target) break;
      co_await NextFrame{};
    }
    double counter = 0;
    const double wait = a ? static_cast<double>(a->GetCurrentAnimatorStateInfo(0).length) : 0.0;
    while (wait - flyStopEarlySeconds > counter) {
      counter += world().time().deltaTime();
      co_await NextFrame{};
    }
  }
  EndFlight();
}

void PlayerAltJumpCtrl::EndFlight() {
  playerFlyObject.isFlyActivated = false;
  if (auto* log = RunEventLog::Find(world())) log->Record(RunEventKind::FlightEnd, FILE_LOCAL::RingOn(imunityRing) ? "immunity" : "wings");
  // Solid again whatever became of the ring: a character left a trigger
  // falls through every platform and the run is lost.
  if (Collider2D* c = collider_.Get()) c->isTrigger = false;
  OnPlayerFlyDisabled();
  flyStopRoutineIsRunning = false;
}

void PlayerAltJumpCtrl::ChangeCameraYScreenOffset(float offset) {
  GameObject* camera = GetVcamCamreaObject();
  if (!camera) return;
  // Without the axis lock the camera step is skipped, as for a missing virtual camera.
  if (auto* lock = camera->GetComponent<CameraAxisLockCtrl>()) lock->ChangeYscreenOffset(offset);
}

}  // namespace updraft
