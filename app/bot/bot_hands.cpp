#include "app/bot/bot_hands.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace updraft {

bool BotHands::Pressing(Input& input) {
  if (pressFrames_ == 0) return false;
  if (--pressFrames_ == 0) {
    input.FingerUp(kFinger);
    down_ = false;
  }
  return true;
}

bool BotHands::PressButton(World& world, Input& input, GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  Button* button = object->GetComponent<Button>();
  auto* rect = object->GetComponent<RectTransform>();
  if (!button || !rect || !button->interactable) return false;
  const Rect r = rect->GetScreenRect();
  const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  if (EventSystem::Of(world).ButtonAt(at) != button) return false;
  if (down_) input.FingerUp(kFinger);
  input.FingerDown(kFinger, at);
  down_ = true;
  pressFrames_ = 2;
  return true;
}

void BotHands::Steer(World& world, Input& input, int dir) {
  if (dir == 0) {
    Lift(input);
    return;
  }
  const Screen& screen = world.screen();
  const Vector2 at{screen.width * (dir > 0 ? 0.75f : 0.25f), screen.height * 0.3f};
  if (down_) input.FingerMove(kFinger, at);
  else input.FingerDown(kFinger, at);
  down_ = true;
}

void BotHands::Lift(Input& input) {
  if (down_) input.FingerUp(kFinger);
  down_ = false;
}

}  // namespace updraft
