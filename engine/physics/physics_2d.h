#pragma once
// The 2D physics world (Box2D 2.4): gravity, the 32-layer collision matrix,
// queries, and the step that moves bodies and reports contacts.
//
// Each physics step, after every FixedUpdate hook:
//   1. transforms moved by code are pushed to their bodies; settings changed
//      on bodies and colliders are applied (shapes rebuilt, layers refiltered)
//   2. Box2D steps (8 velocity, 3 position iterations)
//   3. body positions and rotations are written back to the transforms
//   4. the contacts and trigger entries (and exits) found in that step are
//      dispatched, in the order found, to every active, enabled Behaviour of
//      both objects (and of the bodies' objects when a collider sits on a
//      child): OnCollisionEnter2D/Exit2D and OnTriggerEnter2D/Exit2D. A pair
//      that touched and parted within the step still reports its enter. The
//      receivers of one contact are chosen before any of its hooks runs, so a
//      hook that deactivates the other object does not rob it of the event.
//      Exits come after the enters of their step.
//
// Colliders enabled since the last step are built at the next step or query
// (so fields set right after AddComponent are the ones built); bodies are
// created at once, so velocities and forces can be set straight away.
//
// Contacts are counted per collider pair: a collider with several pieces
// (split polygon, edge line) enters once and exits when its last piece parts.
// Trigger-trigger pairs report trigger entries. Box2D needs one dynamic body
// in every pair: two static or kinematic bodies never meet (see rigidbody_2d.h).
//
// Box2D refuses changes while it steps; no game code runs then (hooks run
// after the step), and anything asked while it is locked is applied before
// the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/slot_list.h"
#include "engine/core/system.h"
#include "engine/math/types.h"
#include "engine/physics/contact_filter_2d.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace updraft {

class Collider2D;
class Rigidbody2D;
class World;

class Physics2D : public System {
 public:
  static constexpr int kLayerCount = 32;
  /// Every layer.
  static constexpr int kAllLayers = -1;

  /// The world's physics system, added on first use.
  static Physics2D& Of(World& world);

  Physics2D();
  ~Physics2D() override;

  /// Acceleration of every dynamic body (times its gravityScale), world units
  /// per second squared. Default (0, -9.81). May be set every step; a change
  /// wakes sleeping bodies.
  Vector2 gravity() const { return gravity_; }
  void SetGravity(Vector2 gravity);

  /// Stops (or, with ignore = false, restores) contacts between colliders on
  /// layers `a` and `b` (0 to 31; symmetric; a == b is allowed). Applies from
  /// the next step; contacts already touching end then. Out-of-range layers
  /// log an error and change nothing.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  /// True when contacts between layers `a` and `b` are switched off; false for out-of-range layers.
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// The layers that `layer` collides with, as a mask (bit n = layer n); 0 for an out-of-range layer.
  int GetLayerCollisionMask(int layer) const;

  /// Whether queries (overlaps, raycasts) report triggers (default true).
  bool queriesHitTriggers = true;
  /// Solver iterations per step (defaults 8 and 3).
  int velocityIterations = 8;
  int positionIterations = 3;

  /// Fills `results` (cleared first; no allocation when it has the capacity)
  /// with every enabled collider on a layer in `layerMask` that overlaps the
  /// circle, each once, and returns the count. Uses the positions as the
  /// physics world knows them.
  int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& results);
  /// The first such collider, or nullptr.
  Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
  /// The nearest collider on `layerMask` that the ray from `origin` along
  /// `direction` (need not be unit length) meets within `distance` world
  /// units. Colliders that contain `origin` are not hit. An empty hit when none.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask = kAllLayers);

  /// Builds now the shapes of every enabled collider still waiting for them
  /// (they are otherwise built before the next step or query). Not during a
  /// step. A pool calls it as it fills: a collider deactivated with its body
  /// keeps its shapes, parked on the disabled body, so handing the object out
  /// later builds nothing.
  void BuildPending() { ApplyDeferred(); }

  /// Bodies and colliders in the world (for tools and tests).
  int bodyCount() const;

  void PhysicsStep(World& world, float stepSeconds) override;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  class Callbacks;
  struct PendingEvent;
  struct ContactRecord;
  struct PairRecord;
  class ShapeBuilder;

  bool locked() const;
  void DeferBody(Rigidbody2D& rb);
  void DeferCollider(Collider2D& c);
  void ApplyDeferred();
  void FlushPairExits();

  // Room in the lists for every collider and body made, enabled or not.
  void MakeRoomForBody(int change);
  void MakeRoomForCollider(int change);

  // Bodies.
  void RegisterBody(Rigidbody2D& rb);
  void UnregisterBody(Rigidbody2D& rb);
  void EnsureBody(Rigidbody2D& rb);
  void RefreshBodyEnabled(Rigidbody2D& rb);
  void DestroyBody(Rigidbody2D& rb);
  void SyncBody(Rigidbody2D& rb, float dt);
  void ApplyMass(Rigidbody2D& rb);

  // Colliders.
  void RegisterCollider(Collider2D& c);
  void UnregisterCollider(Collider2D& c);
  /// Whether a collider leaving can keep its shapes on a disabled body.
  bool CanPark(const Collider2D& c) const;
  /// Brings a parked collider's shapes back; false when they must be rebuilt.
  bool Unpark(Collider2D& c);
  void RefreshCollider(Collider2D& c);
  void BuildCollider(Collider2D& c, Rigidbody2D* rb);
  void DestroyFixtures(Collider2D& c);
  void SyncCollider(Collider2D& c);
  /// Fields of the collider itself that its fixtures were built from changed.
  static bool FieldsChanged(const Collider2D& c);
  /// Identifies the chain of local placements from the collider's object up
  /// to its body's: the transforms on it and their local versions (which only go up).
  static std::uint64_t ChainKey(const Collider2D& c, const Rigidbody2D* rb);
  bool ColliderStale(const Collider2D& c, const Rigidbody2D* rb, const float affine[6]) const;
  void ComputeAffine(const Collider2D& c, const Rigidbody2D* rb, float out[6]) const;
  void RefilterAll();

  int CastBody(Rigidbody2D& rb, Vector2 direction, const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
               float distance);
  bool Collides(int layerA, int layerB) const { return (collisionMask_[layerA] >> layerB) & 1u; }
  void Dispatch();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  Vector2 gravity_{0, -9.81f};
  std::uint32_t collisionMask_[kLayerCount];
  bool refilterAll_ = false;
  float stepSeconds_ = 1.0f / 60.0f;

  struct BodySlot {
    int& operator()(Rigidbody2D& rb) const;
  };
  struct ColliderSlot {
    int& operator()(Collider2D& c) const;
  };
  SlotList<Rigidbody2D, BodySlot> bodies_;        // enabled bodies
  SlotList<Collider2D, ColliderSlot> colliders_;  // enabled colliders
  std::vector<Rigidbody2D*> deferredBodies_;   // asked for while Box2D was locked
  std::vector<Rigidbody2D*> applyingBodies_;   // the deferred ones being applied
  std::vector<Collider2D*> deferredColliders_; // to build before the next step or query
  std::size_t madeBodies_ = 0, madeColliders_ = 0;  // alive, enabled or not

  std::vector<PendingEvent> events_;       // found since the last dispatch
  std::vector<PendingEvent> dispatching_;  // being dispatched
  std::vector<ContactRecord> contacts_;    // touching Box2D contacts
  std::vector<PairRecord> pairs_;          // touching collider pairs
  std::vector<Handle> receivers_;          // scratch: the behaviours one event reaches
  std::vector<b2Fixture*> scratchFixtures_;
  std::vector<Collider2D*> overlapScratch_;
  std::vector<Collider2D*> scratchColliders_;
};

}  // namespace updraft
