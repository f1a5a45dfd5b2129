#include "engine/ui/ui_renderer.h"

#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A drawn root canvas, in the order they draw (bottom first).
bool Draws(const Canvas& canvas) { return canvas.isActiveAndEnabled() && canvas.isRootCanvas(); }

}  // namespace FILE_LOCAL
}  // namespace

UiRenderer& UiRenderer::Of(World& world) {
  if (UiRenderer* s = world.GetSystem<UiRenderer>()) return *s;
  // Made now: adding a system while the world walks its systems is not allowed.
  RenderSystem::Of(world);
  return world.AddSystem<UiRenderer>();
}

UiRenderer::UiRenderer() {
  // Room for a busy UI from the start: a canvas that first shows in play
  // (the loading screen, an ad) must not allocate.
  constexpr std::size_t kElements = 512, kCanvases = 16, kText = 4096;
  elements_.reserve(kElements);
  frames_.reserve(kElements);
  canvases_.reserve(kCanvases);
  drawnText_.reserve(kText);
}

void UiRenderer::Render(World& world) {
  EventSystem& events = EventSystem::Of(world);
  events.SortCanvases();
  const auto& canvases = events.canvases();
  if (canvases.empty()) {
    submitted_ = false;
    return;
  }
  RenderSystem& render = RenderSystem::Of(world);
  Change change = Change::Tree;
  if (Transform::treeChanges() == treeSeen_ && SameCanvases(canvases)) change = Changed(world);
  if (change == Change::None && submitted_ && render.screenListBuilds() == builtAfterSubmit_) {
    render.KeepScreenList();
    return;
  }
  if (change == Change::Tree) Walk(canvases);
  Submit(world, render);
  submitted_ = true;
  builtAfterSubmit_ = render.screenListBuilds() + 1;
  ++rebuilds_;
}

bool UiRenderer::SameCanvases(const std::vector<Canvas*>& sorted) const {
  int j = 0;
  for (std::size_t i = sorted.size(); i-- > 0;) {
    if (!FILE_LOCAL::Draws(*sorted[i])) continue;
    if (j >= canvasCount_ || canvases_[static_cast<std::size_t>(j)].canvas.Get() != sorted[i]) return false;
    ++j;
  }
  return j == canvasCount_;
}

// ---- Walking the trees ------------------------------------------------------------------------

void UiRenderer::Walk(const std::vector<Canvas*>& sorted) {
  treeSeen_ = Transform::treeChanges();
  count_ = 0;
  canvasCount_ = 0;
  for (std::size_t i = sorted.size(); i-- > 0;) {
    Canvas& canvas = *sorted[i];
    if (!FILE_LOCAL::Draws(canvas)) continue;
    if (canvases_.size() <= static_cast<std::size_t>(canvasCount_)) canvases_.emplace_back();
    CanvasEntry& entry = canvases_[static_cast<std::size_t>(canvasCount_++)];
    entry.canvas = &canvas;
    entry.first = count_;
    // Above the canvas nothing else is watched: a canvas that is not a root
    // object is found again through the event system's list each frame.
    for (Transform* t = &canvas.transform(); t; t = t->parent()) t->WatchTree();
    WalkTree(canvas.transform(), kScreenFrame, true);
    entry.end = count_;
  }
  if (frames_.size() < elements_.size()) frames_.resize(elements_.size());
}

void UiRenderer::WalkTree(Transform& transform, int parentFrame, bool isCanvas) {
  transform.WatchTree();
  GameObject& go = transform.gameObject();
  const int index = count_++;
  if (elements_.size() < static_cast<std::size_t>(count_)) elements_.emplace_back();
  {
    Element& e = elements_[static_cast<std::size_t>(index)];
    e.object = &go;
    e.rect = go.GetComponent<RectTransform>();
    e.image = go.GetComponent<Image>();
    e.text = go.GetComponent<Text>();
    e.hasRect = e.rect != nullptr;
    e.hasImage = e.image != nullptr;
    e.hasText = e.text != nullptr;
    e.parent = parentFrame;
    e.laidOutAlone = isCanvas && transform.parent() != nullptr;
    e.drawn.active = !go.activeSelf();  // not drawn yet: differs whatever it is
  }
  // A canvas's children lay out in the canvas; anyone else's in the nearest rect above them.
  const int childFrame = isCanvas ? kCanvasFrame : elements_[static_cast<std::size_t>(index)].hasRect ? index : parentFrame;
  for (Transform* child : transform.children()) WalkTree(*child, childFrame, false);
  elements_[static_cast<std::size_t>(index)].end = count_;
}

// ---- Telling what changed -----------------------------------------------------------------------

UiRenderer::Change UiRenderer::Changed(const World& world) const {
  const Screen& screen = world.screen();
  bool drawn = screen.width != screenWidth_ || screen.height != screenHeight_;
  for (int c = 0; c < canvasCount_; ++c) {
    const CanvasEntry& entry = canvases_[static_cast<std::size_t>(c)];
    const Canvas* canvas = entry.canvas.Get();
    if (!drawn && (canvas->scaleFactor() != entry.scaleFactor || canvas->size() != entry.size)) drawn = true;
    for (int i = entry.first; i < entry.end;) {
      const Element& e = elements_[static_cast<std::size_t>(i)];
      const GameObject* go = e.object.Get();
      if (!go || (e.hasRect && !e.rect) || (e.hasImage && !e.image) || (e.hasText && !e.text)) return Change::Tree;
      if (!drawn && Differs(e, *go)) drawn = true;
      i = go->activeSelf() ? i + 1 : e.end;
    }
  }
  return drawn ? Change::Drawn : Change::None;
}

bool UiRenderer::Differs(const Element& e, const GameObject& go) const {
  const Drawn& d = e.drawn;
  if (go.activeSelf() != d.active) return true;
  if (!d.active) return false;
  if (const RectTransform* rt = e.rect.Get()) {
    const Vector3& s = rt->transform().localScale();
    if (rt->anchorMin != d.anchorMin || rt->anchorMax != d.anchorMax || rt->pivot != d.pivot ||
        rt->anchoredPosition != d.anchoredPosition || rt->sizeDelta != d.sizeDelta || Vector2(s.x, s.y) != d.scale)
      return true;
  }
  if (const Image* image = e.image.Get()) {
    if (image->isActiveAndEnabled() != d.imageOn || image->sprite.get() != d.sprite ||
        !FILE_LOCAL::SameColor(image->drawColor(), d.imageColor))
      return true;
  }
  if (const Text* text = e.text.Get()) {
    if (text->isActiveAndEnabled() != d.textOn || text->fontSize != d.fontSize || text->alignment != d.alignment ||
        !FILE_LOCAL::SameColor(text->drawColor(), d.textColor))
      return true;
    // A label that was not drawn last time has no text of its own here yet.
    if (std::size_t{d.textOffset} + d.textLength > drawnText_.size() ||
        std::string_view(drawnText_).substr(d.textOffset, d.textLength) != text->text)
      return true;
  }
  return false;
}

void UiRenderer::Remember(Element& e, const GameObject& go) {
  Drawn& d = e.drawn;
  d.active = go.activeSelf();
  if (!d.active) return;
  if (const RectTransform* rt = e.rect.Get()) {
    const Vector3& s = rt->transform().localScale();
    d.anchorMin = rt->anchorMin;
    d.anchorMax = rt->anchorMax;
    d.pivot = rt->pivot;
    d.anchoredPosition = rt->anchoredPosition;
    d.sizeDelta = rt->sizeDelta;
    d.scale = {s.x, s.y};
  }
  if (const Image* image = e.image.Get()) {
    d.imageOn = image->isActiveAndEnabled();
    d.sprite = image->sprite.get();
    d.imageColor = image->drawColor();
  }
  if (const Text* text = e.text.Get()) {
    d.textOn = text->isActiveAndEnabled();
    d.fontSize = text->fontSize;
    d.alignment = text->alignment;
    d.textColor = text->drawColor();
    d.textOffset = static_cast<std::uint32_t>(drawnText_.size());
    d.textLength = static_cast<std::uint32_t>(text->text.size());
    drawnText_.append(text->text);
  }
}

// ---- Laying out and submitting ---------------------------------------------------------------------

void UiRenderer::Submit(World& world, RenderSystem& render) {
  const Screen& screen = world.screen();
  screenWidth_ = screen.width;
  screenHeight_ = screen.height;
  drawnText_.clear();
  const RectTransform::Frame screenFrame =
      RectTransform::Whole(static_cast<float>(screen.width), static_cast<float>(screen.height));
  for (int c = 0; c < canvasCount_; ++c) {
    CanvasEntry& entry = canvases_[static_cast<std::size_t>(c)];
    const Canvas* canvas = entry.canvas.Get();
    entry.scaleFactor = canvas->scaleFactor();
    entry.size = canvas->size();
    const RectTransform::Frame canvasFrame = RectTransform::Whole(entry.size.x, entry.size.y);
    for (int i = entry.first; i < entry.end;) {
      Element& e = elements_[static_cast<std::size_t>(i)];
      const GameObject& go = *e.object.Get();
      Remember(e, go);
      if (!go.activeSelf()) {
        i = e.end;
        continue;
      }
      if (const RectTransform* rt = e.rect.Get()) {
        Rect rect;
        Vector2 scale;
        if (e.laidOutAlone) {
          rect = rt->GetScreenRect();
          scale = rt->screenScale();
        } else {
          const bool onScreen = e.parent == kScreenFrame;
          const RectTransform::Frame& parent = onScreen                 ? screenFrame
                                               : e.parent == kCanvasFrame ? canvasFrame
                                                                          : frames_[static_cast<std::size_t>(e.parent)];
          const RectTransform::Frame& own = frames_[static_cast<std::size_t>(i)] = rt->LayOut(parent);
          const float k = onScreen ? 1.0f : entry.scaleFactor;
          rect = RectTransform::ScreenRectOf(own, k);
          scale = own.scale * k;
        }
        if (const Image* image = e.image.Get(); image && image->isActiveAndEnabled()) {
          ScreenQuad quad;
          quad.rect = rect;
          quad.color = image->drawColor();
          quad.SetSprite(image->sprite.get());
          if (quad.rect.width > 0 && quad.rect.height > 0 && quad.color.a > 0) render.DrawScreenQuad(quad);
        }
        if (const Text* text = e.text.Get(); text && text->isActiveAndEnabled() && !text->text.empty()) {
          TextStyle style;
          // Scale tweens shrink the text along with its rect.
          float px = static_cast<float>(text->fontSize) * std::fabs(scale.y);
          style.fontSizePx = static_cast<int>(std::lround(px));
          style.color = text->drawColor();
          style.alignment = text->alignment;
          if (style.fontSizePx > 0 && style.color.a > 0 && rect.width > 0 && rect.height > 0)
            render.DrawText(rect, text->text, style);
        }
      }
      ++i;
    }
  }
}

}  // namespace updraft
