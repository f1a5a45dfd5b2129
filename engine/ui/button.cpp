#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace updraft {

void ButtonClickedEvent::Invoke() {
  // A copy: handlers may change the list or destroy the button.
  constexpr std::size_t kOnStack = 8;
  if (listeners_.size() > kOnStack) {
    auto copy = listeners_;
    for (const auto& listener : copy)
      if (*listener) (*listener)();
    return;
  }
  std::shared_ptr<const std::function<void()>> copy[kOnStack];
  const std::size_t count = listeners_.size();
  std::copy(listeners_.begin(), listeners_.end(), copy);
  for (std::size_t i = 0; i < count; ++i)
    if (*copy[i]) (*copy[i])();
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::RefreshTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (!interactable) g->SetTint(disabledColor);
  else if (isPressed()) g->SetTint(pressedColor);
  else g->SetTint(normalColor);
  ShowPressed(interactable && isPressed());
}

void Button::ShowPressed(bool pressed) {
  // The shift is relative and RefreshTint runs every frame, so without this test a held button's
  // children would keep moving.
  if (pressed == showsPressed_) return;
  showsPressed_ = pressed;
  if (pressedSprite) {
    if (auto* image = dynamic_cast<Image*>(targetGraphic.Get())) {
      // Saved at each press, so a sprite assigned while the button was up returns on release.
      if (pressed) normalSprite_ = image->sprite;
      image->sprite = pressed ? pressedSprite : normalSprite_;
    }
  }
  if (pressedShift == Vector2{0, 0}) return;
  const Vector2 step = pressed ? pressedShift : -pressedShift;
  for (Transform* child : transform().children())
    if (auto* rect = child->gameObject().GetComponent<RectTransform>()) rect->anchoredPosition += step;
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
  EventSystem::Of(world()).AddButton(*this);
  RefreshTint();
}

void Button::OnDisable() {
  // Must precede RefreshTint, so a button disabled while held drops its pressed look.
  pressCount_ = 0;
  EventSystem::Of(world()).RemoveButton(*this);
  RefreshTint();
}

}  // namespace updraft
