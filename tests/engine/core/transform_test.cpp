#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace updraft {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPlacementThroughRotatedScaledParent) {
  World world;
  GameObject& parent = world.CreateGameObject("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalRotation(RotationZ(90));
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = world.CreateGameObject("c", &parent);
  child.transform().SetLocalPosition({1, 0, 0});
  ExpectNear(child.transform().position(), {10, 2, 0});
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
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 1, 0});
  EXPECT_NEAR(b.transform().eulerZ(), 30, 1e-3);
  ExpectNear(b.transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(a.transform().childCount(), 1);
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
  p.transform().SetParent(&c1.transform());
  EXPECT_EQ(p.transform().parent(), nullptr);
}

}  // namespace
}  // namespace updraft
