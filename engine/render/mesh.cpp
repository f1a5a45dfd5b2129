/*
 * Checks a mesh's index list and boxes its vertices; neither result is cached, so each call walks
 * the lists again, and an empty triangle list counts as valid.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace updraft {

bool Mesh::IsValid() const {
  if (triangles_.size() % 3 != 0) return false;
  const int n = vertexCount();
  return std::all_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= 0 && i < n; });
}

Bounds Mesh::LocalBounds() const {
  if (vertices_.empty()) return {};
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace updraft
