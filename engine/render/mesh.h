#pragma once
// Triangles with per-vertex positions, colours and (optional) texture
// coordinates, in the owning object's local space.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/renderer.h"

namespace updraft {

class Mesh {
 public:
  /// Setting vertices keeps colours and uvs only if their counts still match
  /// at draw time; a list of another length is ignored (white, uv 0).
  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); ++version_; }
  /// Three indices per triangle. Indices out of range, or a count that is not
  /// a multiple of three, make the mesh draw nothing (and log one error when drawn).
  void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); ++version_; }
  void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); ++version_; }
  void SetUVs(std::vector<Vector2> uv) { uv_ = std::move(uv); ++version_; }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  /// True when every triangle index names a vertex and the count is a multiple of 3.
  bool IsValid() const;
  /// Local-space box around the vertices (empty box at the origin without vertices).
  Bounds LocalBounds() const;
  std::uint64_t version() const { return version_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::uint64_t version_ = 1;
};

}  // namespace updraft
