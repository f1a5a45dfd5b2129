#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace updraft {

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

RectTransform::Frame RectTransform::ParentFrame(const Component& of, const Canvas** rootCanvas) {
  for (Transform* p = of.transform().parent(); p; p = p->parent()) {
    GameObject& go = p->gameObject();
    if (const Canvas* c = go.GetComponent<Canvas>(); c && c->isRootCanvas()) {
      *rootCanvas = c;
      const Vector2 size = c->size();
      return Whole(size.x, size.y);
    }
    if (const RectTransform* rt = go.GetComponent<RectTransform>()) return rt->OwnFrame(rootCanvas);
  }
  *rootCanvas = nullptr;
  const Screen& screen = of.world().screen();
  return Whole(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

RectTransform::Frame RectTransform::Whole(float width, float height) {
  Frame f;
  f.rect = {0, 0, width, height};
  return f;
}

RectTransform::Frame RectTransform::OwnFrame(const Canvas** rootCanvas) const {
  return LayOut(ParentFrame(*this, rootCanvas));
}

RectTransform::Frame RectTransform::LayOut(const Frame& parent) const {
  const Vector2 parentMin{parent.rect.x, parent.rect.y};
  const Vector2 parentSize{parent.rect.width, parent.rect.height};
  const Vector2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  const Vector2 anchorPoint = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  const Vector2 pivotPosition = anchorPoint + anchoredPosition;
  const Vector2 min = pivotPosition - size * pivot;

  const Vector3& s3 = transform().localScale();
  const Vector2 s{s3.x, s3.y};
  Frame f;
  // Scaling about the pivot, then through the parent's own mapping.
  f.scale = s * parent.scale;
  f.offset = pivotPosition * (Vector2(1, 1) - s) * parent.scale + parent.offset;
  f.rect = {min.x, min.y, size.x, size.y};
  return f;
}

Rect RectTransform::GetScreenRect() const {
  const Canvas* root = nullptr;
  const Frame f = OwnFrame(&root);
  return ScreenRectOf(f, root ? root->scaleFactor() : 1.0f);
}

Rect RectTransform::ScreenRectOf(const Frame& f, float k) {
  Vector2 a = (Vector2(f.rect.x, f.rect.y) * f.scale + f.offset) * k;
  Vector2 b = (Vector2(f.rect.xMax(), f.rect.yMax()) * f.scale + f.offset) * k;
  Vector2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 RectTransform::screenScale() const {
  const Canvas* root = nullptr;
  const Frame f = OwnFrame(&root);
  return f.scale * (root ? root->scaleFactor() : 1.0f);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const { return GetScreenRect().Contains(p.x, p.y); }

Canvas* RectTransform::canvas() const {
  if (canvasSeen_ == Transform::treeChanges() && (!canvasFound_ || canvas_)) return canvas_.Get();
  // Every transform on the way up is watched: a new parent there, or a
  // canvas added or destroyed, moves the counter and the search is done again.
  for (const Transform* t = &transform(); t; t = t->parent()) t->WatchTree();
  canvasSeen_ = Transform::treeChanges();
  for (Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) {
      canvas_ = c;
      canvasFound_ = true;
      return c;
    }
  canvas_ = nullptr;
  canvasFound_ = false;
  return nullptr;
}

}  // namespace updraft
