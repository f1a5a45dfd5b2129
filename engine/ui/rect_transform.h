#pragma once
// The anchored rectangle of a UI object, relative to its parent's rectangle
// (the nearest ancestor with a RectTransform, or the canvas). Units are
// canvas units (see Canvas::scaleFactor).
//
// Layout: the anchors mark a region of the parent rect as fractions of it
// (equal anchors: a point). The rect's size is that region's size plus
// `sizeDelta`; its pivot sits at the point of the anchor region given by
// `pivot`, moved by `anchoredPosition`. The object's transform localScale
// (x, y) then scales the rect and everything below it about the pivot, so a
// tween of localScale grows or shrinks the element in place. Position and
// rotation of the Transform are not used by UI objects.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/types.h"
#include "engine/render/rect.h"

namespace updraft {

class Canvas;

class RectTransform : public Component {
 public:
  /// Lower-left anchor as a fraction of the parent rect (0,0 = its lower-left corner).
  Vector2 anchorMin{0.5f, 0.5f};
  /// Upper-right anchor as a fraction of the parent rect.
  Vector2 anchorMax{0.5f, 0.5f};
  /// The point of the rect that the anchors place and that scaling keeps
  /// fixed, as a fraction of the rect (0.5, 0.5 is its centre).
  Vector2 pivot{0.5f, 0.5f};
  /// Pivot offset from its anchor reference point, in canvas units.
  Vector2 anchoredPosition{0, 0};
  /// Size minus the size of the anchor region, in canvas units (with equal
  /// anchors: the size itself).
  Vector2 sizeDelta{100, 100};

  /// Sets anchors to fill the parent and the offsets to zero.
  void StretchToParent();

  /// The rect on screen in pixels, y from the bottom (the Input convention),
  /// with every scale on the way up applied. Without a canvas above, the
  /// parent rect is the screen in pixels.
  Rect GetScreenRect() const;
  /// Screen pixels per unit of this object's own layout: the canvas's
  /// scaleFactor times every localScale from here up (x and y).
  Vector2 screenScale() const;
  /// Whether `screenPoint` (pixels, y from the bottom) lies inside GetScreenRect().
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  /// The root canvas this object is drawn on, or nullptr. Found once and
  /// kept while the tree above does not change (Transform::treeChanges).
  Canvas* canvas() const;

  /// Where a rect lays out: its parent's rect, and how that maps to canvas units.
  struct Frame {
    // Maps a point laid out in this frame to canvas units: p * scale + offset.
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    // The unscaled rect children lay out in.
    Rect rect;
  };
  /// A frame of `width` x `height` at the origin, unscaled: a canvas's, or the screen's.
  static Frame Whole(float width, float height);
  /// This rect's own frame inside `parent`: what its children lay out in.
  Frame LayOut(const Frame& parent) const;
  /// The screen pixels a frame's rect covers, at `pixelsPerUnit` (the root canvas's scaleFactor).
  static Rect ScreenRectOf(const Frame& frame, float pixelsPerUnit);

 private:
  mutable Ref<Canvas> canvas_;
  mutable std::uint64_t canvasSeen_ = 0;
  mutable bool canvasFound_ = false;

  static Frame ParentFrame(const Component& of, const Canvas** rootCanvas);
  Frame OwnFrame(const Canvas** rootCanvas) const;
};

}  // namespace updraft
