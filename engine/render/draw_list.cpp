/*
 * Collects vertices and indices into batches: Begin opens a batch or extends the last one, and
 * indices count towards that one, so Begin must come before any index.
 */
#include "engine/render/draw_list.h"

namespace updraft {

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
}

std::uint32_t DrawList::Begin(const Material* material, const Texture* texture, bool text, const Vector4& clip) {
  if (batches.empty() || batches.back().material != material || batches.back().texture != texture ||
      batches.back().text != text || batches.back().clip != clip) {
    Batch b;
    b.material = material;
    b.texture = texture;
    b.text = text;
    b.clip = clip;
    // The new batch's indices start where the previous ones end.
    b.firstIndex = static_cast<std::uint32_t>(indices.size());
    batches.push_back(b);
  }
  return static_cast<std::uint32_t>(vertices.size());
}

void DrawList::AddQuad(const Vector3 corners[4], const Vector4& uvRect, const Vector4& color) {
  const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({corners[0], {uvRect.x, uvRect.y}, color});
  vertices.push_back({corners[1], {uvRect.z, uvRect.y}, color});
  vertices.push_back({corners[2], {uvRect.z, uvRect.w}, color});
  vertices.push_back({corners[3], {uvRect.x, uvRect.w}, color});
  // With 8 vertices already stored, the indices become 8, 9, 10 and 8, 10, 11: two triangles
  // sharing a diagonal.
  static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  for (std::uint32_t i : kQuad) AddIndex(base, i);
}

}  // namespace updraft
