#include "game/ui/score_pop_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace updraft {

float ScorePopCtrl::ScaleAt(float elapsed) const {
  if (duration <= 0 || elapsed >= duration) return 1.0f;
  const float rest = 1.0f - elapsed / duration;
  // With popScale 1.3 and half the duration gone, rest is 0.5 and the scale is 1 + 0.3 * 0.25 =
  // 1.075.
  return 1.0f + (popScale - 1.0f) * rest * rest;
}

void ScorePopCtrl::Start() {
  text_ = GetComponent<Text>();
  if (const Text* text = text_.Get()) seen_.assign(text->text);
}

void ScorePopCtrl::LateUpdate() {
  if (const Text* text = text_.Get(); text && text->text != seen_) {
    seen_.assign(text->text);
    elapsed_ = 0;
    popping_ = true;
  }
  if (!popping_) return;
  elapsed_ += world().time().unscaledDeltaTime();
  const float s = ScaleAt(elapsed_);
  transform().SetLocalScale({s, s, 1});
  if (elapsed_ >= duration) popping_ = false;
}

}  // namespace updraft
