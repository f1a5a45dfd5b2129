#pragma once
// Turns touches into UI presses, clicks and the current selection. Runs every
// frame in EarlyFrame right after Input (order -50), so behaviours of the
// frame already see its selection. Touches, the mouse and scripted input all
// reach it through Input::touches() / released().
//
// Hit-testing goes from the topmost element down: canvases by descending
// sortingOrder (equal orders: the one enabled later first), inside a canvas
// the later sibling and the child before the parent (the draw order
// reversed). A hit is a Button or an active, enabled Graphic with
// raycastTarget on whose screen rect holds the point; a Graphic's hit goes to
// the nearest Button at or above it.
//
//  - A touch going down on an interactable button presses it and makes its
//    object the current selection.
//  - A touch going down anywhere else (on no UI element, or on one that is
//    not an interactable button) clears the selection.
//  - Lifting a touch that pressed a button clicks it (onClick, once) if the
//    touch is lifted over that same button and it is still interactable and
//    active; otherwise nothing is clicked.
// The selection stays after the click until the next press elsewhere.
//
// Keys: a key going down clicks the first active, interactable button that
// lists it among its shortcutKeys. A submit key (a controller's A or Start)
// first clicks the menu's default choice, the showing button of the highest
// Button::defaultRank; only when no such button shows does it act as a
// shortcut key (Start pauses a run). A button covered by a screen that
// catches presses is no default choice.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/math/types.h"

namespace updraft {

class Button;
class Canvas;
class GameObject;
class World;

class EventSystem : public System {
 public:
  // Room for the canvases of a scene and ten fingers' presses: a canvas shown
  // or a button pressed in play allocates nothing.
  EventSystem() {
    canvasEntries_.reserve(32);
    canvases_.reserve(32);
    presses_.reserve(10);
  }
  /// The world's event system, made on first use (every Canvas makes sure it exists).
  static EventSystem& Of(World& world);

  int order() const override { return -50; }
  void EarlyFrame(World& world) override;
  void SceneUnloading(World& world) override;

  /// The selected UI object, or nullptr (none, or destroyed since).
  GameObject* currentSelectedGameObject() const;
  /// Selects `object` (nullptr clears the selection).
  void SetSelectedGameObject(GameObject* object);

  /// Keys that press the default button of what shows (see Button::defaultRank).
  std::vector<Key> submitKeys{Key::GamepadA, Key::GamepadStart};
  /// The active, interactable button of the highest defaultRank above 0 that
  /// a tap at its centre would press (nothing covers it), or nullptr.
  Button* DefaultButton();

  /// The topmost UI object hit at `screenPoint` (pixels, y from the bottom):
  /// the object of the Button a hit goes to, else that of the Graphic, or
  /// nullptr when no UI element is there.
  GameObject* RaycastTopmost(Vector2 screenPoint);
  /// The Button a press at `screenPoint` would go to, or nullptr.
  Button* ButtonAt(Vector2 screenPoint);
  /// Something else is hit first at the centre of `button` (a page over it).
  bool CoveredByAnother(Button& button);

  // Registration, called by Canvas and Button as they are enabled and disabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddButton(Button& button);
  void RemoveButton(Button& button);
  /// Enabled canvases, topmost first, as of the last SortCanvases (done at
  /// the start of every EarlyFrame). Nested ones are included; check isRootCanvas().
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  /// Re-sorts canvases() after orders or the set of canvases changed.
  void SortCanvases();

 private:
  struct Press {
    long long fingerId;
    Ref<Button> button;
  };
  void ReleasePress(std::size_t index, const Vector2* releasePosition);

  struct CanvasEntry {
    Canvas* canvas;
    unsigned long long serial;
  };
  std::vector<CanvasEntry> canvasEntries_;
  std::vector<Canvas*> canvases_;
  unsigned long long nextSerial_ = 0;
  std::vector<Button*> buttons_;
  std::vector<Press> presses_;
  Ref<GameObject> selected_;
};

}  // namespace updraft
