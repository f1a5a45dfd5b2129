#pragma once
// The root of a screen-space overlay UI. Every object below it that carries a
// RectTransform is laid out in canvas units and drawn over the game, and its
// buttons and raycast targets are hit-tested by the EventSystem.
#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/rect.h"

namespace updraft {

enum class CanvasScaleMode {
  /// One canvas unit is one screen pixel.
  ConstantPixelSize,
  /// Canvas units are pixels of `referenceResolution`, scaled to the screen.
  ScaleWithScreenSize,
};

class Canvas : public Component {
 public:
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// The screen size the layout is designed for, in pixels.
  Vector2 referenceResolution{720, 1280};
  /// 0: scale by the width ratio; 1: by the height ratio; between: a blend
  /// of the two in log space (so 0.5 of a 2x and a 0.5x ratio gives 1x).
  float matchWidthOrHeight = 0.0f;
  /// Canvases with a higher order draw over and are hit-tested before lower ones.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for the current screen size (1 when the
  /// screen or the reference resolution is empty).
  float scaleFactor() const;
  /// The canvas size in canvas units: the screen size divided by scaleFactor().
  Vector2 size() const;
  /// The whole screen in pixels, y from the bottom.
  Rect pixelRect() const;
  /// A canvas below another canvas is not a root: it lays out as a plain
  /// container of its parent canvas, and its own settings are ignored.
  bool isRootCanvas() const;

 protected:
  /// Makes sure the world has its UI event system and UI drawing.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace updraft
