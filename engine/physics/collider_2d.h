#pragma once
// Colliders: the shapes a 2D body collides with. A collider belongs to the
// nearest Rigidbody2D on its object or an ancestor (its fixtures placed by the
// object's transform relative to the body's object, scale applied); with none
// it is static, on an internal body that follows its object's transform.
//
// The public fields are read at the next physics step: changing `isTrigger`,
// `offset`, a shape field, `friction`, `bounciness`, `density`, the object's
// scale or the object's layer takes effect then (the shape is rebuilt; a
// rebuilt collider ends its contacts, which then begin again). Enabling,
// disabling and destroying a collider take effect at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

class b2Fixture;
class b2Body;

namespace updraft {

class Physics2D;
class Rigidbody2D;

/// An axis-aligned box in world space (x, y).
struct Bounds2D {
  Vector2 center{0, 0};
  Vector2 extents{0, 0};
  Vector2 min() const { return center - extents; }
  Vector2 max() const { return center + extents; }
  Vector2 size() const { return extents * 2.0f; }
  bool Contains(Vector2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

/// Receives the shapes of a collider in the collider object's local space
/// (before its transform and scale). Implemented by the physics system.
class ColliderShapeSink {
 public:
  virtual void AddCircle(Vector2 center, float radius) = 0;
  /// A convex polygon of 3 to 8 points, in either winding.
  virtual void AddPolygon(const Vector2* points, int count) = 0;
  /// A two-sided segment from `a` to `b`; `before` and `after` are the
  /// neighbouring points of the line (or the segment extended), so bodies
  /// slide across joints without catching on them.
  virtual void AddEdge(Vector2 before, Vector2 a, Vector2 b, Vector2 after) = 0;

 protected:
  ~ColliderShapeSink() = default;
};

/// The smallest extent a shape may have after scale (a box side, a circle's
/// radius, the distance between two points): the physics merges points that
/// lie closer and cannot build the shape.
inline constexpr float kMinShapeExtent = 0.005f;
/// Every box and polygon carries a skin this thick (units): shapes touch,
/// and triggers overlap, that much before their outlines meet.
inline constexpr float kPolygonSkin = 0.01f;
/// Two boxes touch, and so collide, while the gap between them is under this.
inline constexpr float kBoxContactDistance = 2 * kPolygonSkin;
/// One-way platforms (Collider2D::oneWayPlatform) let a body through while it
/// rises faster than kOneWayRisingSpeed (units/s) relative to them, and stop
/// it while its bottom is no more than kOneWayTolerance, plus half what the
/// last step's fall covers, below their top (units).
inline constexpr float kOneWayRisingSpeed = 0.01f;
inline constexpr float kOneWayTolerance = 4 * kMinShapeExtent;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// A trigger takes no collision response: it reports OnTriggerEnter2D /
  /// OnTriggerExit2D instead of collisions (default false).
  bool isTrigger = false;
  /// Shift of the shape in the object's local space, before scale (default (0, 0)).
  Vector2 offset{0, 0};
  /// One-way platform: a body passes up through it from below and sideways
  /// through its edges, and lands on it from above. Decided for every contact
  /// in every step from the body's velocity relative to the platform and the
  /// body's bottom against the platform's top (along the platform's up).
  /// Contacts it lets through report no collision. Ignored on triggers (default false).
  bool oneWayPlatform = false;
  /// Coulomb friction, 0 or more (default 0.4). Mixed by geometric mean.
  float friction = 0.4f;
  /// Restitution, 0 (no bounce) to 1 (default 0). The larger of the pair's wins.
  float bounciness = 0;
  /// Mass per square world unit, used for the body's default mass (default 1).
  float density = 1;

  /// The body this collider moves with: the nearest Rigidbody2D on its object
  /// or an ancestor, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  /// World-space box around the shape as the physics world holds it (it lags a
  /// transform moved by code until the next step). Before the shape is built:
  /// from the current transform. Empty at the object's position for a shape
  /// that could not be built.
  Bounds2D bounds() const;
  /// True while the collider has shapes in the physics world.
  bool isBuilt() const { return !fixtures_.empty(); }
  /// World point of the shape's offset.
  Vector2 WorldCenter() const;

 protected:
  // Room for the usual one or two fixtures (a circle, a box, one edge), taken
  // when the object is made, so a pooled collider's first build in play
  // allocates nothing.
  Collider2D() { fixtures_.reserve(2); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ReserveRoom() override;

  /// Emits this collider's shapes in local space (offset applied, scale not).
  virtual void EmitShapes(ColliderShapeSink& sink) const = 0;
  /// True when a shape field changed since RememberShape.
  virtual bool ShapeChanged() const = 0;
  /// Keeps a copy of the shape fields the built fixtures came from.
  virtual void RememberShape() = 0;

 private:
  friend class Physics2D;
  friend class Rigidbody2D;

  Physics2D* physics_ = nullptr;
  Physics2D* roomIn_ = nullptr;  // the system that made room for this collider
  Rigidbody2D* boundBody_ = nullptr;  // the body the fixtures are on; nullptr with ownBody_
  b2Body* ownBody_ = nullptr;         // internal static body of a collider without a Rigidbody2D
  std::vector<b2Fixture*> fixtures_;
  int activeSlot_ = -1;  // index in the physics system's active list
  bool queued_ = false;  // waiting to be built
  bool parked_ = false;  // inactive, its shapes kept on its disabled body

  // What the fixtures were built from.
  bool builtTrigger_ = false;
  Vector2 builtOffset_{0, 0};
  float builtFriction_ = 0, builtBounciness_ = 0, builtDensity_ = 0;
  int builtLayer_ = 0;
  float builtAffine_[6] = {1, 0, 0, 1, 0, 0};
  // The chain of local placements and the body's world scale the affine was
  // last checked against: while both hold, the affine is not recomputed.
  std::uint64_t checkedChain_ = 0;
  Vector3 checkedBodyScale_{0, 0, 0};  // collider local -> body frame: column-major 2x2, then translation
  // Transform::watchedChanges() when the chain, the body's scale and the
  // layer were last seen as built (0: not yet): while it holds, none changed.
  std::uint64_t checkedWatch_ = 0;
  Vector2 localUp_{0, 1};                       // the platform's up in the body frame
  // Placement of the own static body, to see code moving the object.
  Vector3 pushedPosition_{0, 0, 0};
  float pushedAngle_ = 0;
};

}  // namespace updraft
