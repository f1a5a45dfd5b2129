#include "engine/physics/polygon_collider_2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/portable_math.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr int kMaxPiece = 8;

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Convex and simple: every turn goes the same way and the outline goes round once.
bool IsConvex(const std::vector<Vector2>& p) {
  const std::size_t n = p.size();
  int sign = 0;
  float turning = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 e0 = p[(i + 1) % n] - p[i];
    Vector2 e1 = p[(i + 2) % n] - p[(i + 1) % n];
    float c = Cross(e0, e1);
    if (std::fabs(c) > 1e-9f) {
      int s = c > 0 ? 1 : -1;
      if (sign != 0 && s != sign) return false;
      sign = s;
    }
    turning += mathf::Atan2(c, e0.x * e1.x + e0.y * e1.y);
  }
  constexpr float kTwoPi = 6.28318530718f;
  return sign != 0 && std::fabs(std::fabs(turning) - kTwoPi) < 1e-3f;
}

}  // namespace FILE_LOCAL
}  // namespace

void PolygonCollider2D::EmitShapes(ColliderShapeSink& sink) const {
  const std::string where = "PolygonCollider2D on '" + gameObject().name() + "': ";
  if (points.size() < 3) {
    Log::Error(where + "needs at least 3 points, has " + std::to_string(points.size()));
    return;
  }
  if (!FILE_LOCAL::IsConvex(points)) {
    Log::Error(where + "the outline must be convex and must not cross itself");
    return;
  }
  Vector2 piece[FILE_LOCAL::kMaxPiece];
  const int n = static_cast<int>(points.size());
  if (n <= FILE_LOCAL::kMaxPiece) {
    for (int i = 0; i < n; ++i) piece[i] = offset + points[static_cast<std::size_t>(i)];
    sink.AddPolygon(piece, n);
    return;
  }
  // A fan from the first point: each piece is a convex run of up to 8 points.
  for (int start = 1; start < n - 1;) {
    int end = std::min(start + FILE_LOCAL::kMaxPiece - 2, n - 1);
    int count = 0;
    piece[count++] = offset + points[0];
    for (int i = start; i <= end; ++i) piece[count++] = offset + points[static_cast<std::size_t>(i)];
    sink.AddPolygon(piece, count);
    start = end;
  }
}

}  // namespace updraft
