#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace updraft {

namespace {
namespace FILE_LOCAL {

// The topmost Button or raycast-target Graphic under `p` in the tree of `t`:
// later children first, children before their parent (the draw order reversed).
Component* HitInTree(Transform& t, Vector2 p) {
  GameObject& go = t.gameObject();
  if (!go.activeSelf()) return nullptr;
  const auto& children = t.children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (Component* hit = HitInTree(*children[i], p)) return hit;
  const RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return nullptr;
  Button* button = go.GetComponent<Button>();
  Graphic* graphic = go.GetComponent<Graphic>();
  bool isButton = button && button->isActiveAndEnabled();
  bool isTarget = graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget;
  if (!isButton && !isTarget) return nullptr;
  if (!rt->ContainsScreenPoint(p)) return nullptr;
  return isButton ? static_cast<Component*>(button) : graphic;
}

}  // namespace FILE_LOCAL
}  // namespace

EventSystem& EventSystem::Of(World& world) {
  if (EventSystem* s = world.GetSystem<EventSystem>()) return *s;
  // Made now: adding a system while the world walks its systems is not allowed.
  Input::Of(world);
  return world.AddSystem<EventSystem>();
}

GameObject* EventSystem::currentSelectedGameObject() const { return selected_.Get(); }

void EventSystem::SetSelectedGameObject(GameObject* object) { selected_ = object; }

void EventSystem::AddCanvas(Canvas& canvas) {
  for (const CanvasEntry& e : canvasEntries_)
    if (e.canvas == &canvas) return;
  canvasEntries_.push_back({&canvas, nextSerial_++});
  canvases_.push_back(&canvas);
  SortCanvases();
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  canvasEntries_.erase(std::remove_if(canvasEntries_.begin(), canvasEntries_.end(),
                                      [&](const CanvasEntry& e) { return e.canvas == &canvas; }),
                       canvasEntries_.end());
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void EventSystem::AddButton(Button& button) {
  if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.push_back(&button);
}

void EventSystem::RemoveButton(Button& button) {
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), &button), buttons_.end());
}

void EventSystem::SortCanvases() {
  // Insertion sort: a handful of canvases, and no allocation.
  auto above = [](const CanvasEntry& a, const CanvasEntry& b) {
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
    return a.serial > b.serial;
  };
  for (std::size_t i = 1; i < canvasEntries_.size(); ++i) {
    CanvasEntry e = canvasEntries_[i];
    std::size_t j = i;
    for (; j > 0 && above(e, canvasEntries_[j - 1]); --j) canvasEntries_[j] = canvasEntries_[j - 1];
    canvasEntries_[j] = e;
  }
  for (std::size_t i = 0; i < canvasEntries_.size(); ++i) canvases_[i] = canvasEntries_[i].canvas;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  for (Canvas* canvas : canvases_) {
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    if (Component* hit = FILE_LOCAL::HitInTree(canvas->transform(), screenPoint)) {
      if (auto* graphic = dynamic_cast<Graphic*>(hit))
        if (Button* b = graphic->gameObject().GetComponentInParent<Button>(); b && b->isActiveAndEnabled())
          return &b->gameObject();
      return &hit->gameObject();
    }
  }
  return nullptr;
}

bool EventSystem::CoveredByAnother(Button& button) {
  auto* rect = button.GetComponent<RectTransform>();
  if (!rect) return false;
  const Rect r = rect->GetScreenRect();
  GameObject* top = RaycastTopmost({r.x + r.width / 2, r.y + r.height / 2});
  return top && top != &button.gameObject();
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) {
  GameObject* hit = RaycastTopmost(screenPoint);
  if (!hit) return nullptr;
  Button* b = hit->GetComponent<Button>();
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return nullptr;
  return b;
}

void EventSystem::ReleasePress(std::size_t index, const Vector2* releasePosition) {
  Button* b = presses_[index].button.Get();
  presses_[index] = presses_.back();
  presses_.pop_back();
  if (!b) return;
  if (b->pressCount_ > 0) --b->pressCount_;
  b->RefreshTint();
  if (releasePosition && ButtonAt(*releasePosition) == b) b->Click();
}

void EventSystem::EarlyFrame(World& world) {
  SortCanvases();
  Input& input = Input::Of(world);

  for (const Touch& r : input.released()) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == r.fingerId; });
    if (it != presses_.end()) {
      ReleasePress(static_cast<std::size_t>(it - presses_.begin()), &r.position);
      continue;
    }
    // Down and up between two frames: a whole tap this frame.
    Button* b = ButtonAt(r.position);
    selected_ = b ? &b->gameObject() : nullptr;
    if (b) b->Click();
  }

  for (const Touch& t : input.touches()) {
    if (!t.began) continue;
    // A finger id seen again without its release (focus loss) replaces the old press.
    for (std::size_t i = 0; i < presses_.size(); ++i)
      if (presses_[i].fingerId == t.fingerId) {
        ReleasePress(i, nullptr);
        break;
      }
    Button* b = ButtonAt(t.position);
    if (b) {
      presses_.push_back({t.fingerId, b});
      ++b->pressCount_;
      selected_ = &b->gameObject();
    } else {
      selected_ = nullptr;
    }
  }

  // Shortcut keys: the button is found first and clicked after, as a click
  // may switch buttons on and off.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    if (!input.GetKeyDown(key)) continue;
    if (std::find(submitKeys.begin(), submitKeys.end(), key) != submitKeys.end()) {
      if (Button* choice = DefaultButton()) {
        choice->Click();
        continue;
      }
    }
    Button* target = nullptr;
    for (Button* b : buttons_)
      if (b->interactable && b->isActiveAndEnabled() &&
          std::find(b->shortcutKeys.begin(), b->shortcutKeys.end(), key) != b->shortcutKeys.end() &&
          !CoveredByAnother(*b)) {
        target = b;
        break;
      }
    if (target) target->Click();
  }

  for (Button* b : buttons_) b->RefreshTint();
}

Button* EventSystem::DefaultButton() {
  Button* best = nullptr;
  for (Button* b : buttons_) {
    if (b->defaultRank <= 0 || (best && b->defaultRank <= best->defaultRank) || !b->interactable ||
        !b->isActiveAndEnabled())
      continue;
    // Only a button a tap could reach: not one under a screen that catches presses (a load).
    const RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect r = rt->GetScreenRect();
    if (ButtonAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == b) best = b;
  }
  return best;
}

void EventSystem::SceneUnloading(World&) {
  // Presses of objects that go with the scene resolve to nothing on their own;
  // dropping them keeps a finger held across the load from clicking anything.
  for (Press& p : presses_)
    if (Button* b = p.button.Get(); b && b->gameObject().sceneId() != World::kPersistentScene) p.button.Reset();
}

}  // namespace updraft
