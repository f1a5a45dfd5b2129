#pragma once
// Base of every component that draws into the world (sprites, meshes,
// particles). Draw order: sorting layer, then sorting order, then z (larger
// z is farther from the camera and draws first), then submission order.
#include "engine/core/component.h"
#include "engine/math/types.h"

namespace updraft {

class RenderSystem;

/// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  /// Within a sorting layer, lower orders draw first.
  int sortingOrder = 0;
  /// Lower layers draw first.
  int sortingLayer = 0;
  /// World-space bounds, computed the same with or without a GPU.
  virtual Bounds bounds() const = 0;

  /// Called once per frame by the render system for each active and enabled
  /// renderer whose bounds overlap the main camera's view: submit what to draw
  /// with render.DrawQuad / render.DrawMesh. Runs in the render phase; must
  /// not create or destroy objects. The default draws nothing.
  virtual void Draw(RenderSystem& render) const { (void)render; }

 private:
  friend class RenderSystem;
  // Active and enabled renderers are on the render system's list.
  void Register() override;
  void Unregister() override;
  void ReserveRoom() override;
  int renderSlot_ = -1;
  RenderSystem* roomIn_ = nullptr;  // the system that made room for this renderer
};

}  // namespace updraft
