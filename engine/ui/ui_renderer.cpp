/*
 * Walks the canvas list kept by EventSystem and hands each active root canvas's tree to
 * RenderSystem, depth first. An object submits its image, then its text, then its children, which
 * sets what lies on top. Sizes and positions come from RectTransform already in pixels.
 */
#include "engine/ui/ui_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {

UiRenderer& UiRenderer::Of(World& world) {
  if (UiRenderer* s = world.GetSystem<UiRenderer>()) return *s;
  // Made now: adding a system while the world walks its systems is not allowed.
  RenderSystem::Of(world);
  return world.AddSystem<UiRenderer>();
}

void UiRenderer::Render(World& world) {
  EventSystem& events = EventSystem::Of(world);
  // Sorted again here because a sortingOrder changed since EarlyFrame would otherwise show a frame
  // late.
  events.SortCanvases();
  const auto& canvases = events.canvases();
  if (canvases.empty()) return;
  RenderSystem& render = RenderSystem::Of(world);
  // The list is topmost first, so it is walked backwards to draw the bottom canvas first.
  for (std::size_t i = canvases.size(); i-- > 0;) {
    Canvas* canvas = canvases[i];
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) DrawTree(canvas->transform(), render);
  }
}

void UiRenderer::DrawTree(Transform& transform, RenderSystem& render) {
  GameObject& go = transform.gameObject();
  // Returning here skips the whole subtree; a disabled Image or Text skips only itself.
  if (!go.activeSelf()) return;
  if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
    if (const Image* image = go.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
      ScreenQuad quad;
      quad.rect = rt->GetScreenRect();
      quad.color = image->drawColor();
      quad.SetSprite(image->sprite.get());
      if (quad.rect.width > 0 && quad.rect.height > 0 && quad.color.a > 0) render.DrawScreenQuad(quad);
    }
    if (const Text* text = go.GetComponent<Text>(); text && text->isActiveAndEnabled() && !text->text.empty()) {
      TextStyle style;
      // Scale tweens shrink the text along with its rect.
      float px = static_cast<float>(text->fontSize) * std::fabs(rt->screenScale().y);
      // Rounding can reach zero: 32 at a scale of 0.01 is 0.32, which gives 0 and draws no text.
      style.fontSizePx = static_cast<int>(std::lround(px));
      style.color = text->drawColor();
      style.alignment = text->alignment;
      Rect rect = rt->GetScreenRect();
      if (style.fontSizePx > 0 && style.color.a > 0 && rect.width > 0 && rect.height > 0)
        render.DrawText(rect, text->text, style);
    }
  }
  // Children are visited even when this object has no RectTransform.
  for (Transform* child : transform.children()) DrawTree(*child, render);
}

}  // namespace updraft
