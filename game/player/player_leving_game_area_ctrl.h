#pragma once
// PlayerLevingGameAreaCtrl: on the character. With wrapping on
// (`isGameOverOnCollision` false) a character whose centre goes more than
// (its width - `playerOffset`) beyond a side edge of the rink comes back half
// a width inside the opposite edge, keeping its height and velocity. The test
// reads the body's position, which lags the move until the next physics step;
// `isPlayerMoved` skips the one frame in which the old side can still show.
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace updraft {

class GameObject;
class PlayerAltJumpCtrl;
class Rigidbody2D;
class SpriteRenderer;

class PlayerLevingGameAreaCtrl : public Behaviour {
 public:
  /// The character's own renderer and body. Set-up.
  Ref<SpriteRenderer> spriteRenderer;
  Ref<Rigidbody2D> rb;
  /// True: never wrap (the behaviour does nothing); false: wrap at the sides.
  bool isGameOverOnCollision = true;
  /// Width of the character's sprite, world units; measured at start.
  float playerWidth = 0;
  /// Width of the game area (the rink's sprite bounds), world units; measured at start.
  float cameraWidth = 0;
  static constexpr float kDefaultPlayerOffset = 0.2f;
  /// Brings both wrap limits this much nearer to the field, world units.
  float playerOffset = kDefaultPlayerOffset;
  /// A wrap happened and the next frame has not yet seen through it.
  bool isPlayerMoved = false;
  /// The rink object; registered by the spawner before start.
  Ref<GameObject> rink;

  /// How far from the field's centre the character's centre may go before it
  /// wraps, and how far from the centre on the other side it comes back.
  static float WrapLimit(float fieldWidth, float playerWidth, float playerOffset) {
    return fieldWidth * 0.5f + playerWidth - playerOffset;
  }
  static float WrapTo(float fieldWidth, float playerWidth) { return fieldWidth * 0.5f - playerWidth * 0.5f; }
  float wrapLimit() const { return WrapLimit(cameraWidth, playerWidth, playerOffset); }
  float wrapTo() const { return WrapTo(cameraWidth, playerWidth); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MoveTo(float x);

  Ref<PlayerAltJumpCtrl> player_;
};

}  // namespace updraft
