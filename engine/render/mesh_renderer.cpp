#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"

namespace updraft {

const MeshFilter* MeshRenderer::filter() const {
  if (!filter_) filter_ = GetComponent<MeshFilter>();
  return filter_.Get();
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = this->filter();
  if (!filter || !filter->mesh || filter->mesh->vertices().empty()) return {transform().position(), {0, 0, 0}};
  Bounds local = filter->mesh->LocalBounds();
  Matrix4 m = transform().localToWorldMatrix();
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 8; ++i) {
    Vector3 corner = local.center + Vector3((i & 1) ? local.extents.x : -local.extents.x,
                                            (i & 2) ? local.extents.y : -local.extents.y,
                                            (i & 4) ? local.extents.z : -local.extents.z);
    Vector3 w = Vector3(m * Vector4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void MeshRenderer::Draw(RenderSystem& render) const {
  const MeshFilter* filter = this->filter();
  if (!filter || !filter->mesh) return;
  render.DrawMesh(*filter->mesh, material.get(), transform().localToWorldMatrix(), sortingLayer, sortingOrder);
}

}  // namespace updraft
