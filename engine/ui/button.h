#pragma once
// A pressable UI element. The EventSystem presses it when a touch goes down
// over its rect (or over a raycast target below it in the tree) and clicks it
// when that touch is lifted over it again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/math/types.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace updraft {

/// The handlers bound to a button, called in the order added.
class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> listener) {
    listeners_.push_back(std::make_shared<const std::function<void()>>(std::move(listener)));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Calls every handler. Handlers may add or remove handlers, deactivate or
  /// destroy the button, or load a scene: the call runs on a copy of the
  /// list, which allocates nothing for up to eight handlers.
  void Invoke();

 private:
  // Shared, so the copy Invoke runs on holds the handlers without copying them.
  std::vector<std::shared_ptr<const std::function<void()>>> listeners_;
};

class Button : public Component {
 public:
  ButtonClickedEvent onClick;
  /// A button that is not interactable is neither pressed nor clicked (it
  /// still catches presses, which clear the selection) and shows `disabledColor`.
  bool interactable = true;
  /// The graphic tinted by the button's state; empty at Awake: the Graphic
  /// on the button's own object, if any.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  /// Shown while a touch that went down on the button is held.
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Keys that click the button when they go down, as a tap would (a
  /// keyboard's shortcut). A key clicks one active, interactable button per
  /// frame: the first registered. A button covered by something drawn over
  /// it (a page's dim) ignores its keys, as it would a tap. Empty (default): none.
  std::vector<Key> shortcutKeys;
  /// Makes this a default choice of its menu: a submit key (a controller's
  /// A or Start, EventSystem::submitKeys) clicks, of the active, interactable
  /// buttons, the one of the highest rank (equal ranks: the first
  /// registered). 0, the default: never pressed that way.
  int defaultRank = 0;
  /// The pressed look: while held, the target Image shows this sprite
  /// (nullptr, the default: it keeps its own) and the button's direct
  /// children move by `pressedShift` (canvas units), as a face pushed in.
  std::shared_ptr<const Sprite> pressedSprite;
  Vector2 pressedShift{0, 0};

  /// Held down by a touch right now.
  bool isPressed() const { return pressCount_ > 0; }
  /// Clicks the button as a release over it would: calls onClick if the
  /// button is interactable and active. For scripts and keyboard shortcuts.
  void Click();
  /// Applies the tint and the pressed look of the current state to
  /// targetGraphic and the children. The EventSystem calls it every frame.
  void RefreshTint();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void ShowPressed(bool pressed);

  int pressCount_ = 0;
  bool showsPressed_ = false;
  std::shared_ptr<const Sprite> normalSprite_;
};

}  // namespace updraft
