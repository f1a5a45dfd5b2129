#pragma once
// The CPU side of drawing: vertices, indices and batches, built the same for
// every backend. A batch is one draw call: a run of consecutive items that
// share a texture, a material and a space. The lists are reused frame after
// frame, so after the first frames building one does not allocate.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace updraft {

class Material;
class Texture;

struct Vertex {
  Vector3 position{0, 0, 0};
  Vector2 uv{0, 0};
  Vector4 color{1, 1, 1, 1};
};

struct Batch {
  /// nullptr: the default for the batch's kind (sprite, vertex colour, text).
  const Material* material = nullptr;
  /// nullptr: no texture (plain colour; a white texel is sampled).
  const Texture* texture = nullptr;
  /// Index range in DrawList::indices.
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  /// Glyph batches sample an alpha-only atlas with the text shader.
  bool text = false;
  /// Optional pixel-space scissor (x, y from the bottom, width, height); z < 0 means none.
  Vector4 clip{0, 0, -1, -1};
};

class DrawList {
 public:
  void Clear();
  /// Starts a new batch unless the last one has the same material, texture,
  /// kind and clip; returns the index of the first vertex to add.
  std::uint32_t Begin(const Material* material, const Texture* texture, bool text, const Vector4& clip);
  /// Adds vertices and triangles to the batch begun last. Indices are relative
  /// to the value Begin returned.
  void AddVertex(const Vertex& v) { vertices.push_back(v); }
  void AddIndex(std::uint32_t base, std::uint32_t relative) {
    indices.push_back(base + relative);
    ++batches.back().indexCount;
  }
  /// A quad from four corners (bottom-left, bottom-right, top-right, top-left)
  /// with a uv rectangle (u0, v0, u1, v1) and one colour.
  void AddQuad(const Vector3 corners[4], const Vector4& uvRect, const Vector4& color);

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Batch> batches;
};

}  // namespace updraft
