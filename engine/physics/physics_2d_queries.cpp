// Queries: overlaps, raycasts and body casts against the world as Box2D knows it.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_2d_internal.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft {

using namespace physics_internal;

namespace {
namespace FILE_LOCAL {

class FixtureCollector : public b2QueryCallback {
 public:
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) { out_.clear(); }
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

bool OnMask(int layerMask, int layer) { return (static_cast<std::uint32_t>(layerMask) >> layer) & 1u; }

}  // namespace FILE_LOCAL
}  // namespace

int Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results) {
  results.clear();
  ApplyDeferred();
  if (!(radius >= 0)) return 0;
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = radius;
  b2AABB box;
  box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
  box.upperBound = b2Vec2(center.x + radius, center.y + radius);
  FILE_LOCAL::FixtureCollector collector(scratchFixtures_);
  world_->QueryAABB(&collector, box);
  b2Transform identity;
  identity.SetIdentity();
  for (b2Fixture* f : scratchFixtures_) {
    Collider2D* c = ColliderOf(f);
    if (!c || !c->isActiveAndEnabled()) continue;
    if (f->IsSensor() && !queriesHitTriggers) continue;
    if (!FILE_LOCAL::OnMask(layerMask, c->gameObject().layer())) continue;
    if (std::find(results.begin(), results.end(), c) != results.end()) continue;
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) results.push_back(c);
  }
  return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  OverlapCircleAll(center, radius, layerMask, overlapScratch_);
  return overlapScratch_.empty() ? nullptr : overlapScratch_.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  ApplyDeferred();
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(len > 0) || !(distance > 0)) return hit;
  Vector2 dir = direction / len;

  class Closest : public b2RayCastCallback {
   public:
    Closest(const Physics2D& p, int mask) : p_(p), mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !c->isActiveAndEnabled()) return -1;
      if (f->IsSensor() && !p_.queriesHitTriggers) return -1;
      if (!FILE_LOCAL::OnMask(mask_, c->gameObject().layer())) return -1;
      best = c;
      bestPoint = point;
      bestNormal = normal;
      bestFraction = fraction;
      return fraction;
    }
    Collider2D* best = nullptr;
    b2Vec2 bestPoint, bestNormal;
    float bestFraction = 1;

   private:
    const Physics2D& p_;
    int mask_;
  } closest(*this, layerMask);

  b2Vec2 from = ToB2(origin);
  b2Vec2 to = ToB2(origin + dir * distance);
  world_->RayCast(&closest, from, to);
  if (!closest.best) return hit;
  hit.collider = closest.best;
  hit.rigidbody = closest.best->attachedRigidbody();
  hit.point = FromB2(closest.bestPoint);
  hit.normal = FromB2(closest.bestNormal);
  hit.fraction = closest.bestFraction;
  hit.distance = closest.bestFraction * distance;
  return hit;
}

int Physics2D::CastBody(Rigidbody2D& rb, Vector2 direction, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results, float distance) {
  results.clear();
  ApplyDeferred();
  b2Body* body = rb.body_;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!body || !body->IsEnabled() || !(len > 0) || !(distance > 0)) return 0;
  b2Vec2 translation = ToB2(direction / len * distance);
  const b2Transform& xf = body->GetTransform();

  for (b2Fixture* mine = body->GetFixtureList(); mine; mine = mine->GetNext()) {
    if (mine->IsSensor()) continue;
    b2AABB start;
    mine->GetShape()->ComputeAABB(&start, xf, 0);
    b2AABB swept = start;
    swept.lowerBound = b2Min(start.lowerBound, start.lowerBound + translation);
    swept.upperBound = b2Max(start.upperBound, start.upperBound + translation);
    FILE_LOCAL::FixtureCollector collector(scratchFixtures_);
    world_->QueryAABB(&collector, swept);

    b2ShapeCastInput input;
    input.proxyB.Set(mine->GetShape(), 0);
    input.transformB = xf;
    input.translationB = translation;
    for (b2Fixture* other : scratchFixtures_) {
      if (other->GetBody() == body) continue;
      Collider2D* c = ColliderOf(other);
      if (!c || !c->isActiveAndEnabled()) continue;
      if (other->IsSensor() && !filter.useTriggers) continue;
      if (filter.useLayerMask && !FILE_LOCAL::OnMask(filter.layerMask, c->gameObject().layer())) continue;
      input.proxyA.Set(other->GetShape(), 0);
      input.transformA = other->GetBody()->GetTransform();
      b2ShapeCastOutput output;
      if (!b2ShapeCast(&output, &input)) continue;
      float d = output.lambda * distance;
      auto it = std::find_if(results.begin(), results.end(), [c](const RaycastHit2D& h) { return h.collider == c; });
      if (it != results.end() && it->distance <= d) continue;
      RaycastHit2D hit;
      hit.collider = c;
      hit.rigidbody = c->attachedRigidbody();
      hit.point = FromB2(output.point);
      // Box2D's normal points from the fixed shape toward the moving one's
      // approach side in some versions and away in others; orient it against
      // the motion so it always faces the caster.
      Vector2 n = FromB2(output.normal);
      if (n.x * translation.x + n.y * translation.y > 0) n = -n;
      hit.normal = n;
      hit.distance = d;
      hit.fraction = output.lambda;
      if (it != results.end()) *it = hit;
      else results.push_back(hit);
    }
  }
  // Insertion sort: small lists, no allocation.
  for (std::size_t i = 1; i < results.size(); ++i)
    for (std::size_t j = i; j > 0 && results[j].distance < results[j - 1].distance; --j)
      std::swap(results[j], results[j - 1]);
  return static_cast<int>(results.size());
}

}  // namespace updraft
