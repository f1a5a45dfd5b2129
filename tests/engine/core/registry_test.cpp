// Cached hierarchy flags and the lists engine systems keep instead of
// scanning the world: they must agree with the object tree at every step.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// The flag the tree implies, walked the slow way.
bool WalkedActive(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

TEST(ActiveInHierarchy, FollowsOwnFlagsAncestorsAndReparenting) {
  World world;
  GameObject& root = world.CreateGameObject("Root");
  GameObject& mid = world.CreateGameObject("Mid", &root);
  GameObject& leaf = world.CreateGameObject("Leaf", &mid);
  GameObject& other = world.CreateGameObject("Other");
  GameObject* all[] = {&root, &mid, &leaf, &other};
  auto agree = [&](const char* step) {
    for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << step << ": " << o->name();
  };
  struct Step {
    const char* name;
    std::function<void()> apply;
  } steps[] = {
      {"root off", [&] { root.SetActive(false); }},
      {"mid off under an inactive root", [&] { mid.SetActive(false); }},
      {"root on, mid still off", [&] { root.SetActive(true); }},
      {"leaf moved to an active root", [&] { leaf.transform().SetParent(&other.transform()); }},
      {"other off", [&] { other.SetActive(false); }},
      {"leaf back under the inactive mid", [&] { leaf.transform().SetParent(&mid.transform()); }},
      {"mid on", [&] { mid.SetActive(true); }},
      {"leaf to the root of the world", [&] { leaf.transform().SetParent(nullptr); }},
  };
  agree("start");
  for (const Step& s : steps) {
    s.apply();
    agree(s.name);
  }
}

TEST(ActiveInHierarchy, ObjectsMadeUnderAnInactiveParentAreInactive) {
  World world;
  GameObject& holder = world.CreateGameObject("Holder");
  holder.SetActive(false);
  GameObject& child = world.CreateGameObject("Child", &holder);
  GameObject& grandchild = world.CreateGameObject("Grandchild", &child);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_FALSE(grandchild.activeInHierarchy());
  holder.SetActive(true);
  EXPECT_TRUE(grandchild.activeInHierarchy());
}

// Reads the flag of another object from inside enable and disable hooks: the
// whole subtree must already be current when the first hook runs.
class Watcher : public Behaviour {
 public:
  Watcher(GameObject& w, std::vector<bool>& s) : watched(&w), seen(&s) {}
  GameObject* watched;
  std::vector<bool>* seen;
  void OnEnable() override { seen->push_back(watched->activeInHierarchy()); }
  void OnDisable() override { seen->push_back(watched->activeInHierarchy()); }
};

TEST(ActiveInHierarchy, IsCurrentForTheWholeSubtreeInsideHooks) {
  // Declared first: the world's destruction still calls the watcher's OnDisable.
  std::vector<bool> seen;
  World world;
  GameObject& root = world.CreateGameObject("Root");
  GameObject& a = world.CreateGameObject("A", &root);
  GameObject& b = world.CreateGameObject("B", &root);
  a.AddComponent<Watcher>(b, seen);
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

class Plain : public Behaviour {};

TEST(Behaviours, ListFollowsAddedAndDestroyedComponents) {
  World world;
  GameObject& o = world.CreateGameObject("O");
  auto& first = o.AddComponent<Plain>();
  auto& second = o.AddComponent<Plain>();
  EXPECT_EQ(o.behaviours(), (std::vector<Behaviour*>{&first, &second}));
  world.Destroy(first);
  world.RunFrames(1);
  EXPECT_EQ(o.behaviours(), (std::vector<Behaviour*>{&second}));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
