/*
 * Builds each animation as a sequence of scale tweens and hands it back, so callers can queue
 * their own action behind it. The growing and pulsing ones start from whatever scale the object
 * has, which callers must set beforehand; OnObjectsReveal zeroes its objects itself.
 */
#include "game/ui/ui_tweener_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace updraft {

void UITweenerCtrl::Awake() { Tweens::Of(world()); }

Sequence UITweenerCtrl::OnClickAnimation(GameObject* animObject) {
  Sequence sequence = Tweens::Of(world()).CreateSequence();
  if (!animObject) {
    // Keeps the length of the real animation, so an appended action is not run early.
    sequence.AppendInterval(2 * kPressStepSeconds);
    return sequence;
  }
  sequence.Append(Tweens::ScaleTo(*animObject, kPressScale, kPressStepSeconds).SetEase(type).SetUnscaledTime(true));
  sequence.Append(Tweens::ScaleTo(*animObject, 1.0f, kPressStepSeconds).SetEase(type).SetUnscaledTime(true));
  return sequence;
}

Sequence UITweenerCtrl::OnObjectsReveal(const std::vector<Ref<GameObject>>& objects) {
  // Done at once rather than in the delayed call, so the objects are not seen at full size during
  // the delay.
  for (const Ref<GameObject>& ref : objects)
    if (GameObject* object = ref.Get()) object->transform().SetLocalScale({0, 0, 0});
  Tweens& tweens = Tweens::Of(world());
  Sequence sequence = tweens.CreateSequence();
  const Ease ease = type;
  // Everything is captured by value, since the call runs after this function has returned and must
  // not depend on this behaviour. References are resolved again inside, which skips objects
  // destroyed in the meantime. At normal speed, three objects start growing at about 0.05, 0.15
  // and 0.25 s.
  tweens.DelayedCall(kRevealDelaySeconds, [sequence, objects, ease]() mutable {
    for (const Ref<GameObject>& ref : objects)
      if (GameObject* object = ref.Get())
        sequence.Append(Tweens::ScaleTo(*object, 1.0f, kRevealStepSeconds).SetEase(ease).SetUnscaledTime(true));
  });
  return sequence;
}

Sequence UITweenerCtrl::RevealText(GameObject* object) {
  Sequence sequence = Tweens::Of(world()).CreateSequence();
  if (object) sequence.Append(Tweens::ScaleTo(*object, 1.0f, kRevealTextSeconds).SetEase(type).SetUnscaledTime(true));
  return sequence;
}

Sequence UITweenerCtrl::RevealPingPongText(GameObject* object) {
  Sequence sequence = Tweens::Of(world()).CreateSequence();
  // An object at 0.85 swings between 0.85 and 1; one already at 1 would show no movement.
  if (object)
    sequence.Append(Tweens::ScaleTo(*object, 1.0f, kPingPongSeconds)
                        .SetEase(type)
                        .SetUnscaledTime(true)
                        .SetLoops(-1, LoopType::PingPong));
  return sequence;
}

}  // namespace updraft
