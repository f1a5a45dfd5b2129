#include "engine/physics/edge_collider_2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace updraft {

void EdgeCollider2D::EmitShapes(ColliderShapeSink& sink) const {
  if (points.size() < 2) {
    Log::Error("EdgeCollider2D on '" + gameObject().name() + "': needs at least 2 points");
    return;
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) sink.AddEdge(offset + points[i], offset + points[i + 1]);
}

}  // namespace updraft
