#include "app/objects_in_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/level/bullet_ctrl.h"
#include "game/level/move_to_point_ctrl.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/level/patrol_ctrl.h"
#include "game/player/jump_platform_ctrl.h"

namespace updraft {

void ObjectsInView(World& world, std::vector<ObjectInView>& out) {
  out.clear();
  const Camera* camera = Camera::main(world);
  if (!camera) return;
  const float cy = camera->transform().position().y, half = camera->orthographicSize;
  // The objects of the tree being walked, kept from call to call.
  thread_local std::vector<const Transform*> stack = [] {
    std::vector<const Transform*> v;
    v.reserve(256);
    return v;
  }();
  for (const auto& o : world.objects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    const std::string_view kind = ObjectPoolerCtrl::PoolKeyOf(*o);
    if (kind.empty()) continue;
    const Vector3 p = o->transform().position();
    if (p.y < cy - half - 2 || p.y > cy + half + 2) continue;
    // The colliders of the object and everything below it.
    bool any = false, solid = false, deadly = false, moves = false;
    const JumpPlatformCtrl* jump = nullptr;
    int solids = 0, circles = 0;
    Vector2 lo{0, 0}, hi{0, 0};
    const SpriteRenderer* look = nullptr;
    stack.assign(1, &o->transform());
    while (!stack.empty()) {
      const Transform* t = stack.back();
      stack.pop_back();
      for (const Transform* child : t->children()) stack.push_back(child);
      const GameObject& g = t->gameObject();
      if (!g.activeInHierarchy()) continue;
      if (!look) look = g.GetComponent<SpriteRenderer>();
      if (!jump) jump = g.GetComponent<JumpPlatformCtrl>();
      moves = moves || g.GetComponent<PatrolCtrl>() || g.GetComponent<MoveToPointCtrl>() || g.GetComponent<BulletCtrl>();
      const Collider2D* c = g.GetComponent<Collider2D>();
      if (!c || !c->enabled()) continue;
      // From the shape and the transform: a body placed this frame has not moved its bounds yet.
      Bounds2D b = c->bounds();
      const Vector3 at = g.transform().position();
      const Vector3 scale = g.transform().lossyScale();
      const auto* circle = dynamic_cast<const CircleCollider2D*>(c);
      if (const auto* box = dynamic_cast<const BoxCollider2D*>(c)) {
        b.center = {at.x + box->offset.x * scale.x, at.y + box->offset.y * scale.y};
        b.extents = {box->size.x * 0.5f * std::fabs(scale.x), box->size.y * 0.5f * std::fabs(scale.y)};
      } else if (circle) {
        const float r = circle->radius * std::fabs(scale.x);
        b.center = {at.x + circle->offset.x * scale.x, at.y + circle->offset.y * scale.y};
        b.extents = {r, r};
      }
      if (!c->isTrigger) {
        if (!solid) any = false;  // solid colliders alone give the size
        solid = true;
        ++solids;
        if (circle) ++circles;
        const Rigidbody2D* body = c->attachedRigidbody();
        if ((body ? body->gameObject() : g).CompareTag("Enemy")) deadly = true;
      } else if (solid) {
        continue;
      }
      lo = any ? Vector2{std::min(lo.x, b.min().x), std::min(lo.y, b.min().y)} : b.min();
      hi = any ? Vector2{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y)} : b.max();
      any = true;
    }
    ObjectInView v;
    v.kind = kind;
    v.center = any ? Vector2{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f} : Vector2{p.x, p.y};
    v.size = any ? Vector2{hi.x - lo.x, hi.y - lo.y} : Vector2{0, 0};
    if (look && look->sprite) v.sprite = look->sprite->name;
    v.state = !any ? ObjectInView::State::kNone : solid ? ObjectInView::State::kSolid : ObjectInView::State::kTrigger;
    v.deadly = deadly;
    v.moves = moves;
    if (jump) {
      v.launches = true;
      v.launchSpeed = jump->jumpForce;
    }
    v.round = solids == 1 && circles == 1;
    out.push_back(v);
  }
}

}  // namespace updraft
