/*
 * Emits a line as separate segments, each with its neighbouring points, after dropping
 * near-repeated points.
 */
#include "engine/physics/edge_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace updraft {

void EdgeCollider2D::EmitShapes(ColliderShapeSink& sink) const {
  if (points.size() < 2) {
    Log::Error("EdgeCollider2D on '" + gameObject().name() + "': needs at least 2 points");
    return;
  }
  // Repeated points would make a joint without a direction.
  std::vector<Vector2> line;
  line.reserve(points.size());
  // Measured from the last kept point, so tiny steps add up until one is kept.
  for (const Vector2& p : points)
    if (line.empty() || glm::length(p - line.back()) > 1e-6f) line.push_back(p);
  const std::size_t n = line.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vector2 a = line[i], b = line[i + 1];
    // An open end extends its own segment: from (0, 0) to (1, 0), before is (-1, 0).
    Vector2 before = i > 0 ? line[i - 1] : a + (a - b);
    Vector2 after = i + 2 < n ? line[i + 2] : b + (b - a);
    sink.AddEdge(offset + before, offset + a, offset + b, offset + after);
  }
}

}  // namespace updraft
