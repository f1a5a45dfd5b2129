#include <gtest/gtest.h>

#include "engine/core/world.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace updraft {
namespace {
namespace FILE_LOCAL {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// The child's local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0), then shifted
// by the parent to (10, 2, 0).
TEST(Transform, WorldPlacementThroughRotatedScaledParent) {
  World world;
  GameObject& parent = world.CreateGameObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalRotation(RotationZ(90));
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = world.CreateGameObject("c", &parent);
  child.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.transform().position(), {10, 2, 0});
  // The inverse path: the offset from the parent is (-2, 0, 0), turned back by 90 degrees it is
  // (0, 2, 0), and divided by the scale of 2 it is (0, 1, 0).
  child.transform().SetPosition({8, 0, 0});
  ExpectNear(child.transform().localPosition(), {0, 1, 0});
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), child.transform().localPosition());
}

TEST(Transform, ReparentingKeepsWorldPlacement) {
  World world;
  GameObject& a = world.CreateGameObject("a");
  a.transform().SetPosition({3, 4, 0});
  a.transform().SetLocalScale({2, 2, 2});
  GameObject& b = world.CreateGameObject("b");
  b.transform().SetPosition({1, 1, 0});
  b.transform().SetEulerZ(30);
  // Keeping the world placement rewrites the local one: the position becomes ((1 - 3) / 2, (1 - 4)
  // / 2) = (-1, -1.5) and the scale 0.5, so that the parent's 2 gives 1 again.
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 1, 0});
  EXPECT_NEAR(b.transform().eulerZ(), 30, 1e-3);
  ExpectNear(b.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(a.transform().childCount(), 1);
  // With false the local values stay and the world placement may jump.
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), b.transform().localPosition());
  EXPECT_EQ(a.transform().childCount(), 0);
}

TEST(Transform, ParentingUnderAnInactiveParentDeactivates) {
  World world;
  struct Flag : Behaviour {
    int disables = 0;
    void OnDisable() override { ++disables; }
  };
  GameObject& off = world.CreateGameObject("off");
  off.SetActive(false);
  GameObject& b = world.CreateGameObject("b");
  // Added while b is still active, so that the later SetParent has an enabled behaviour to
  // disable.
  auto& flag = b.AddComponent<Flag>();
  b.transform().SetParent(&off.transform());
  EXPECT_FALSE(b.activeInHierarchy());
  EXPECT_EQ(flag.disables, 1);
  EXPECT_FALSE(flag.isActiveAndEnabled());
}

TEST(Transform, ChildOrderAndCycleRefused) {
  World world;
  GameObject& p = world.CreateGameObject("p");
  GameObject& c1 = world.CreateGameObject("c1", &p);
  GameObject& c2 = world.CreateGameObject("c2", &p);
  EXPECT_EQ(&p.transform().GetChild(0), &c1.transform());
  EXPECT_EQ(c2.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(p.transform().Find("c2"), &c2.transform());
  // c1 is already a child of p, so this would close a loop. The call is ignored and p stays a
  // root.
  p.transform().SetParent(&c1.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The world placement computed from the local ones, level by level, the way
// the cache must reproduce it exactly.
struct Fresh {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  Matrix4 matrix;
};
// Carries a point up the tree by recursion: scale, rotate and shift at this level, then hand the
// result to the parent as a point in its space.
Vector3 FreshPoint(const Transform& t, const Vector3& local) {
  Vector3 p = t.localPosition() + t.localRotation() * (t.localScale() * local);
  return t.parent() ? FreshPoint(*t.parent(), p) : p;
}
// Recurses to the root and combines on the way back, parent on the left. Scales multiply per
// component, without regard to rotation.
Fresh FreshOf(const Transform& t) {
  Fresh f;
  // Taken through FreshPoint, not out of the matrix: the two round differently in floats, and the
  // test compares for exact equality.
  f.position = t.parent() ? FreshPoint(*t.parent(), t.localPosition()) : t.localPosition();
  f.rotation = t.localRotation();
  f.scale = t.localScale();
  f.matrix = glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
             glm::scale(Matrix4(1.0f), t.localScale());
  if (const Transform* p = t.parent()) {
    Fresh up = FreshOf(*p);
    f.rotation = up.rotation * f.rotation;
    f.scale = up.scale * f.scale;
    f.matrix = up.matrix * f.matrix;
  }
  return f;
}

TEST(TransformCache, EveryReadMatchesAFreshComputationThroughChangesAnywhereInTheTree) {
  World world;
  GameObject& a = world.CreateGameObject("A");
  GameObject& b = world.CreateGameObject("B", &a);
  GameObject& c = world.CreateGameObject("C", &b);
  GameObject& d = world.CreateGameObject("D", &a);
  GameObject& e = world.CreateGameObject("E");
  Transform* all[] = {&a.transform(), &b.transform(), &c.transform(), &d.transform(), &e.transform()};
  // Reads between changes leave parts of the tree clean and parts stale.
  auto check = [&](int step) {
    for (Transform* t : all) {
      const Fresh f = FreshOf(*t);
      EXPECT_EQ(t->position(), f.position) << "step " << step << " " << t->gameObject().name();
      EXPECT_EQ(t->rotation(), f.rotation) << "step " << step << " " << t->gameObject().name();
      EXPECT_EQ(t->lossyScale(), f.scale) << "step " << step << " " << t->gameObject().name();
      EXPECT_EQ(t->localToWorldMatrix(), f.matrix) << "step " << step << " " << t->gameObject().name();
      EXPECT_EQ(t->eulerZ(), AngleZ(f.rotation)) << "step " << step << " " << t->gameObject().name();
    }
  };
  // A fixed seed repeats the same sequence on every run, so a reported step can be reproduced.
  // Unsigned overflow wraps by definition.
  std::uint32_t s = 7;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after few steps (the lowest just alternates), which
    // would show in the small remainders taken below.
    return s >> 8;
  };
  // Steps of 0.01 from -10 to 9.99. Times 18 this gives angles from -180 to just under 180.
  auto value = [&] { return static_cast<float>(next() % 2000) / 100.0f - 10.0f; };
  for (int step = 0; step < 400; ++step) {
    Transform& t = *all[next() % 5];
    switch (next() % 7) {
      case 0: t.SetLocalPosition({value(), value(), 0}); break;
      case 1: t.SetPosition({value(), value(), 0}); break;
      case 2: t.SetLocalEulerZ(value() * 18); break;
      case 3: t.SetEulerZ(value() * 18); break;
      // Factors lie between 1 and 2, never 0, so world positions can still be converted back to
      // local ones.
      case 4: t.SetLocalScale({1 + std::fabs(value()) / 10, 1 + std::fabs(value()) / 10, 1}); break;
      case 5: {
        Transform& to = *all[next() % 5];
        const bool toRoot = next() % 4 == 0, stays = next() % 2 == 0;
        // A move under one of t's own descendants is skipped, since it would form a cycle.
        if (toRoot || !to.IsChildOf(t)) t.SetParent(toRoot ? nullptr : &to, stays);
        break;
      }
      default: break;
    }
    // Read only some values of some transforms, so others stay stale across
    // several changes (each value is kept apart from the others).
    if (next() % 3 == 0) {
      const Transform& r = *all[next() % 5];
      switch (next() % 5) {
        case 0: r.position(); break;
        case 1: r.rotation(); break;
        case 2: r.lossyScale(); break;
        case 3: r.localToWorldMatrix(); break;
        default: r.eulerZ(); break;
      }
    }
    // A check reads every value of all five transforms, so running it on about one step in four
    // lets stale values pile up in between.
    if (next() % 4 == 0) check(step);
  }
  check(400);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
