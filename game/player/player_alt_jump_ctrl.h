#pragma once
// PlayerAltJumpCtrl: the behaviour on the character. The character never
// jumps by itself: it falls under the game's gravity and whatever it lands on
// launches it. This controller turns touches (and, with no finger down, the
// "Horizontal" axis of the arrow and A/D keys) into
// a sideways speed, applies that speed and the two-value gravity in every
// physics step, plays the jump particles, kills the character on touching an
// "Enemy", and carries the state and the look of a flight (wings, immunity).
//
// The character's object carries the tag "Player", a SpriteRenderer, one
// Collider2D, a dynamic Rigidbody2D and this behaviour; `imunityRing` is a
// child object with the ring's Animator (bools "isPlayerFalling" and
// "GroundHit"; states "DefaultState" and "PlayerPowerUpLossAnim").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "game/player/camera_y_pos_class.h"

namespace updraft {

class Collider2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class VirtualCamera;

class PlayerAltJumpCtrl : public Behaviour {
 public:
  /// The state of the current flight.
  struct Fly {
    /// Game time (seconds, absolute) at which the current flight ends.
    float duration = 10;
    bool isFlyActivated = false;
    /// Vertical speed held during the flight, world units per second.
    float jumpForce = 10;
  };

  /// Initial values of the gravities below (the game sets them from its content).
  static constexpr float kRisingGravity = -9.8f;
  static constexpr float kFallingGravity = -20.0f;

  /// The virtual camera that follows the character; filled by GetVcamCamreaObject when empty.
  Ref<VirtualCamera> vcam;
  /// The immunity ring child; active only during an immune flight. Setting.
  Ref<GameObject> imunityRing;
  /// The character's own renderer. Set-up.
  Ref<SpriteRenderer> spriteRenderer;
  /// The ring's animator (falling flags). Set-up.
  Ref<Animator> animator;
  /// The character's own body. Set-up.
  Ref<Rigidbody2D> rb;
  /// True: steer by touch, or by the raw axis "Horizontal" while no finger is
  /// down; false: by the axis only.
  bool productionMode = true;
  /// Horizontal velocity the next physics step applies, world units per second.
  float movement = 0;
  /// Sideways speed while steered, world units per second.
  float movementSpeed = 10;
  /// The world's gravity while the character rises or rests, and while it
  /// falls, units/s² (negative: down). Settings.
  float risingGravity = kRisingGravity;
  float fallingGravity = kFallingGravity;
  /// The end of an immune flight: the cross-fade into the ring's loss
  /// animation, and how long before that animation's end the flight ends,
  /// seconds. Settings.
  float flyStopFadeSeconds = 0.6f;
  double flyStopEarlySeconds = 0.4;
  /// Screen pixels from the left dividing left from right; half the screen width from start on.
  float screenCenterX = 0;
  Fly playerFlyObject;
  /// Dust and trail played on a platform launch; burst on death; trail while flying. Settings, may be empty.
  Ref<ParticleSystem> dustTrailPS;
  Ref<ParticleSystem> jumpTrailPs;
  Ref<ParticleSystem> destroyParticleSystem;
  Ref<ParticleSystem> flytrailParticleSystem;
  /// The character's normal colour; the sprite's colour from start on.
  Color playerColor{1, 1, 1, 1};
  /// Colour of the character and its trails during a wings flight. Setting.
  Color flyTrailColor{1, 1, 1, 1};
  CameraYPosClass cameraYPosClass;
  /// The ring's animator again, on which the flight-stop routine plays. Set-up.
  Ref<Animator> anim;
  /// The flight-stop routine is under way; keeps a second one from starting.
  bool flyStopRoutineIsRunning = false;
  const std::int32_t defaultStateHash = Animator::StringToHash("Base Layer.DefaultState");
  const std::int32_t playerPowerUpLossAnimHash = Animator::StringToHash("Base Layer.PlayerPowerUpLossAnim");

  /// Jump particles of a launch: CreateDustPS, unless the character's renderer is off (dead).
  void JumpAnimMethod();
  /// Plays the dust, then the jump trail.
  void CreateDustPS();
  /// "isPlayerFalling" := true on the ring's animator (skipped without one).
  void JumpFallingAnimMethod();
  /// "GroundHit" := `isGroundHit` on the ring's animator (skipped without one).
  void GroundHitAnimMethod(bool isGroundHit);
  /// Puts the character at world `position` at once (its body follows at the next physics step).
  void MovePlayerPosition(const Vector3& position);
  /// Makes the sprite fully opaque; `alpha` is ignored.
  void MakePlayerVisibleorInvisible(float alpha);
  /// The object of the character's virtual camera (looked up on the main
  /// camera's rig while `vcam` is empty), or nullptr when there is none.
  GameObject* GetVcamCamreaObject();

  /// Starts a flight of `duration` seconds of game time at `jumpForce`
  /// units/s, immune (ring on; the look makes the collider a trigger) or not.
  /// Replaces a running flight, even one already ending: the ending is called
  /// off and the new flight gets its full time. The look changes once the old
  /// trail has died out.
  void SetPlayerFlyVariables(float duration, float jumpForce, bool imunity);
  /// Launches the character at `jumpForce` units/s upward with the dust of a
  /// platform launch. `isImune` has no effect.
  void ApplyBoostJump(bool isImune, float jumpForce);
  /// The flight step, at the end of every physics step; nothing while no flight is active.
  void MakePlayerFly();
  /// Switches the flight look on (immune or wings), unless the fly trail still plays.
  void OnPlayerFlyEnabled();
  /// Switches back to the normal look (the collider solid, the ring off),
  /// unless the fly trail has already stopped.
  void OnPlayerFlyDisabled();

  /// True once an "Enemy" contact started the death routine.
  bool isDying() const { return isDying_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Routine DeathRoutine();
  Routine FlyStopRoutine(Ref<Animator> animator, std::string_view stateName);
  /// The end of a flight: no flight, the collider solid, the normal look.
  void EndFlight();
  void ChangeCameraYScreenOffset(float offset);

  Ref<Collider2D> collider_;
  bool isDying_ = false;
  /// The flight-stop routine while flyStopRoutineIsRunning.
  RoutineId flyStopRoutine_{};
  /// World x of what killed the character; the tumble goes the other way.
  float hitFromX_ = 0;
};

}  // namespace updraft
