#pragma once
// Draws the mesh of its object's MeshFilter with a material, at the object's
// transform. Without a material it uses "Unlit/VertexColor".
#include <memory>

#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace updraft {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Material> material;

  /// The mesh's local box through the object's transform (all 8 corners), or
  /// an empty box at the object's position when there is no mesh.
  Bounds bounds() const override;
  void Draw(RenderSystem& render) const override;

 private:
  /// The MeshFilter beside it, found on first use (drawing asks every frame).
  const MeshFilter* filter() const;
  mutable Ref<MeshFilter> filter_;
};

}  // namespace updraft
