// The shipped game scene: every deadly object kills only where its danger is
// drawn. Each deadly collider of every shipped template lies inside the
// outline of its sprite's opaque pixels, so touching empty air next to a
// hazard never ends a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/level/shoot_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

struct TexelPoint {
  float x, y;
};

float Cross(TexelPoint o, TexelPoint a, TexelPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex outline of the sprite's mostly opaque texels (their corners), in
// texel units of the sprite's rect, counter-clockwise.
std::vector<TexelPoint> OpaqueOutline(const Sprite& sprite) {
  std::vector<TexelPoint> points;
  const Texture& texture = *sprite.texture;
  const int x0 = static_cast<int>(sprite.rect.x), y0 = static_cast<int>(sprite.rect.y);
  for (int y = 0; y < static_cast<int>(sprite.rect.w); ++y)
    for (int x = 0; x < static_cast<int>(sprite.rect.z); ++x)
      if (texture.GetPixel(x0 + x, y0 + y).a >= 0.5f)
        for (int corner = 0; corner < 4; ++corner)
          points.push_back({static_cast<float>(x + corner % 2), static_cast<float>(y + corner / 2)});
  std::sort(points.begin(), points.end(), [](TexelPoint a, TexelPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<TexelPoint> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

bool Inside(const std::vector<TexelPoint>& outline, TexelPoint p) {
  if (outline.size() < 3) return false;
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (Cross(outline[i], outline[(i + 1) % outline.size()], p) < -1e-3f) return false;
  return true;
}

// Points of the collider's shape (edges and inside), in the object's own units.
std::vector<Vector2> ShapePoints(const Collider2D& collider) {
  std::vector<Vector2> points;
  if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j)
        points.push_back({collider.offset.x + box->size.x * (static_cast<float>(i) / kSteps - 0.5f),
                          collider.offset.y + box->size.y * (static_cast<float>(j) / kSteps - 0.5f)});
  } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
    for (float share : {0.0f, 0.5f, 1.0f})
      for (int i = 0; i < 64; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 64;
        points.push_back({collider.offset.x + share * circle->radius * std::cos(a),
                          collider.offset.y + share * circle->radius * std::sin(a)});
      }
  }
  return points;
}

// Every deadly part in `root`'s tree: tagged "Enemy", a solid collider, a sprite on the same object.
void DeadlyParts(GameObject& root, std::vector<GameObject*>& out) {
  auto* collider = root.GetComponent<Collider2D>();
  if (root.CompareTag("Enemy") && collider && !collider->isTrigger) out.push_back(&root);
  for (Transform* child : root.transform().children()) DeadlyParts(child->gameObject(), out);
}

// What of `part`'s collider lies outside its drawn danger, or "" when nothing does.
std::string UndrawnDanger(GameObject& part) {
  auto* renderer = part.GetComponent<SpriteRenderer>();
  if (!renderer || !renderer->sprite) return "no sprite is drawn where it kills";
  const Sprite& sprite = *renderer->sprite;
  const std::vector<TexelPoint> outline = OpaqueOutline(sprite);
  const Vector2 size = renderer->size();
  int outside = 0;
  Vector2 first{0, 0};
  for (Vector2 p : ShapePoints(*part.GetComponent<Collider2D>())) {
    const float u = (renderer->flipX ? -p.x : p.x) / size.x + sprite.pivot.x;
    const float v = (renderer->flipY ? -p.y : p.y) / size.y + sprite.pivot.y;
    if (!Inside(outline, {u * sprite.rect.z, v * sprite.rect.w})) {
      if (outside++ == 0) first = p;
    }
  }
  if (outside == 0) return "";
  return std::to_string(outside) + " points of its collider lie outside the drawn danger, the first at (" +
         std::to_string(first.x) + ", " + std::to_string(first.y) + ")";
}

TEST(LethalLook, EveryDeadlyColliderLiesInsideItsDrawnDanger) {
  ShippedScene s;
  ObjectPoolerCtrl* pooler = ObjectPoolerCtrl::Instance;
  ASSERT_NE(pooler, nullptr);
  const std::vector<std::string> pools = {"Spike",       "ClosingWalls", "LaserLeft", "LaserRight", "PatrolEnemy",
                                          "PatrolGear",  "Shooter",      "SpikeBar",  "LargeGear"};
  int checked = 0;
  for (const std::string& pool : pools) {
    GameObject* root = pooler->QueueAt(pool, 0);
    ASSERT_NE(root, nullptr) << pool;
    std::vector<GameObject*> parts;
    DeadlyParts(*root, parts);
    EXPECT_FALSE(parts.empty()) << pool << " has no deadly part";
    for (GameObject* part : parts) {
      EXPECT_EQ(UndrawnDanger(*part), "") << pool << " / " << part->name();
      ++checked;
    }
    if (pool == "Shooter") {
      GameObject& bullet = s.world().Instantiate(root->GetComponent<ShootCtrl>()->bulletTemplate);
      EXPECT_EQ(UndrawnDanger(bullet), "") << "Bullet";
      ++checked;
    }
  }
  EXPECT_GE(checked, static_cast<int>(pools.size()));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
