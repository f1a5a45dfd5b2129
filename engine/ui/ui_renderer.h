#pragma once
// Draws every enabled root canvas in screen space through the RenderSystem
// (screen quads and text), bottom canvas first; inside a canvas, parents
// before children and children in order. Runs in the Render phase just
// before the RenderSystem itself. Canvases make sure it exists.
#include "engine/core/system.h"
#include "engine/render/render_system.h"

namespace updraft {

class Transform;
class World;

class UiRenderer : public System {
 public:
  static constexpr int kOrder = RenderSystem::kOrder - 10;

  /// The world's UI renderer, made on first use.
  static UiRenderer& Of(World& world);

  int order() const override { return kOrder; }
  void Render(World& world) override;

 private:
  void DrawTree(Transform& transform, RenderSystem& render);
};

}  // namespace updraft
