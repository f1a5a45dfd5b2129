#pragma once
// PlayerLookCtrl: the character's poses, on the character's object beside
// PlayerAltJumpCtrl. It shows the rising or the falling sprite by the
// vertical speed, the worn wings behind the character during a wings flight
// (blinking out over its last second, in the rhythm of the immunity ring's
// loss blink, so the player sees the end coming), the part of the
// character that leaves one side edge entering at the other (where the wrap
// brings it back), and a short stretch of the sprite (whole texels, no blur) on each launch.
// It only reads the controller's state and the body: the rules of play stay
// with the controller.
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/render/sprite.h"

namespace updraft {

class GameObject;
class PlayerAltJumpCtrl;
class PlayerLevingGameAreaCtrl;
class Rigidbody2D;
class SpriteRenderer;

class PlayerLookCtrl : public Behaviour {
 public:
  /// The sprite while rising or resting, and while falling (outside a flight). Settings.
  std::shared_ptr<const Sprite> risingSprite;
  std::shared_ptr<const Sprite> fallingSprite;
  /// The child drawn behind the character while a wings flight is under way. Setting, may be empty.
  Ref<GameObject> wornWings;
  /// Children drawn one wrap away, at the other side edge, as copies of the
  /// character and of its worn wings: shown while the character crosses a
  /// side edge. Settings, may be empty.
  Ref<GameObject> wrapCopy;
  Ref<GameObject> wrapWingsCopy;
  /// When the worn wings blink over a wings flight's last second: seconds
  /// into that second at which they go out, come back, go out... (the ring's
  /// loss blink). Setting; empty: they show to the end.
  std::vector<float> endBlinks;
  static constexpr float kEndWarningSeconds = 1;
  /// The sprite's draw size at rest, world units.
  Vector2 restSize{1, 1};
  /// Draw sizes of the stretch, held in turn for `stretchFrameSeconds` each
  /// right after a launch, then the rest size. World units.
  Vector2 stretchSizes[2] = {{28.0f / 32, 36.0f / 32}, {30.0f / 32, 34.0f / 32}};
  float stretchFrameSeconds = 0.05f;
  /// A rise faster than this, after not rising, counts as a launch (units/s).
  static constexpr float kLaunchSpeed = 5;

  /// Seconds of the stretch left (game time); 0 at rest.
  float stretchLeft() const { return stretchLeft_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// Shows the wrap copies `shift` units along x from the character (0: hidden).
  void ShowWrapCopy(const PlayerLevingGameAreaCtrl* area, const SpriteRenderer& renderer, float shift);

  Ref<PlayerAltJumpCtrl> ctrl_;
  Ref<Rigidbody2D> body_;
  Ref<SpriteRenderer> renderer_;
  Ref<PlayerLevingGameAreaCtrl> area_;
  ComponentOn<SpriteRenderer> wornLook_, wrapCopyLook_, wrapWingsLook_;
  float lastSpeedY_ = 0;
  float stretchLeft_ = 0;
};

}  // namespace updraft
