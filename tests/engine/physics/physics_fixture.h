/*
 * A test builds its scene in a fresh World with Ball and Box, advances it with Frames at 60 frames
 * a second, and then reads the Recorder on each object to learn what happened. Entries pile up in
 * order of arrival and are not cleared between calls to Frames. They hold names and numbers, not
 * references, so they can be read after the other object is gone.
 */
#pragma once
// Small fixture worlds for the physics tests: balls, boxes and a behaviour
// that records every contact hook it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace updraft::test {

struct Recorder : Behaviour {
  struct Entry {
    std::string hook;
    std::string other;
    Vector2 relativeVelocity{0, 0};
    Vector2 normal{0, 0};
    int contactCount = 0;
  };
  std::vector<Entry> entries;

  int Count(const std::string& hook) const {
    int n = 0;
    for (const auto& e : entries) n += e.hook == hook;
    return n;
  }
  // Returns null if the hook was not heard, so tests check Count first. The pointer leads into the
  // vector and may dangle once another entry is added, so it should not be kept across further
  // frames.
  const Entry* First(const std::string& hook) const {
    for (const auto& e : entries)
      if (e.hook == hook) return &e;
    return nullptr;
  }

  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D& other) override { entries.push_back({"TriggerEnter", other.gameObject().name()}); }
  void OnTriggerExit2D(Collider2D& other) override { entries.push_back({"TriggerExit", other.gameObject().name()}); }

 private:
  void Add(const char* hook, const Collision2D& c) {
    Entry e{hook, c.gameObject().name(), c.relativeVelocity, {0, 0}, c.contactCount};
    // Without contact points there is no normal to read, and the entry keeps (0, 0).
    if (c.contactCount > 0) e.normal = c.GetContact(0).normal;
    entries.push_back(e);
  }
};

inline Vector3 At(Vector2 p) { return {p.x, p.y, 0}; }

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  // Declared after world because its initialiser uses it; members are built in order of
  // declaration.
  Physics2D& physics = Physics2D::Of(world);

  GameObject& Ball(const std::string& name, Vector2 position, float radius = 0.5f,
                   RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(At(position));
    o.AddComponent<Rigidbody2D>().bodyType = type;
    o.AddComponent<CircleCollider2D>().radius = radius;
    o.AddComponent<Recorder>();
    return o;
  }

  // A box without a body: a static collider.
  GameObject& Box(const std::string& name, Vector2 position, Vector2 size, bool trigger = false) {
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(At(position));
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    o.AddComponent<Recorder>();
    return o;
  }

  // Dereferences without a check, so it is only for objects that carry a Recorder, as those from
  // Ball and Box do.
  static Recorder& Rec(GameObject& o) { return *o.GetComponent<Recorder>(); }
  static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
  void Frames(int n) { world.RunFrames(n, 1.0f / 60.0f); }
};

}  // namespace updraft::test
