#include "game/flow/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/behaviour.h"
#include "game/ads/ads_ctrl.h"
#include "game/flow/audio_manager_ctrl.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct Survivor : Behaviour {
  static inline Survivor* instance = nullptr;
  // A refused copy removes itself within its first frame, so tests count
  // refusals here rather than reading the copy afterwards.
  static inline int refusals = 0;
  bool holds = false;

 protected:
  void Start() override {
    holds = Singleton<Survivor>::RegisterSurviving(*this);
    if (!holds) ++refusals;
  }
  void OnDestroy() override { Singleton<Survivor>::Clear(*this); }
};

struct SceneOne : Behaviour {
  static inline SceneOne* instance = nullptr;

 protected:
  void Awake() override { Singleton<SceneOne>::Register(*this); }
  void OnDestroy() override { Singleton<SceneOne>::Clear(*this); }
};

int CountOf(World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.objects())
    if (o->name() == name) ++n;
  return n;
}

struct SurvivorWorld {
  World world{WorldSettings{.seeded = true, .seed = 1, .dataDirectory = {}}};
  SurvivorWorld() {
    // Each scene carries its own copy, as both of the game's scenes do.
    for (const char* scene : {"A", "B"})
      world.RegisterScene(scene, [](World& w) { w.CreateGameObject("Survivor").AddComponent<Survivor>(); });
  }
  // The statics outlive this world, so they are reset by hand. The first test alone causes six
  // refusals, two rounds of three loads, which would spoil the exact count of 1 expected in the
  // next test.
  ~SurvivorWorld() {
    Survivor::instance = nullptr;
    Survivor::refusals = 0;
  }
};

TEST(Singleton, FirstCopySurvivesEveryLoadAndEachLaterCopyRemovesItself) {
  for (const char* first : {"A", "B"}) {
    SurvivorWorld w;
    w.world.LoadSceneNow(first);
    w.world.RunFrames(1);
    Survivor* holder = Survivor::instance;
    ASSERT_NE(holder, nullptr) << first;
    EXPECT_TRUE(holder->holds);
    // Starting from A, this covers the other scene, the way back and a reload of the same scene.
    // The holder must come through each load while the copy that came with the scene goes.
    for (const char* next : {"B", "A", "A"}) {
      w.world.LoadSceneNow(next);
      w.world.RunFrames(1);
      EXPECT_EQ(Survivor::instance, holder) << first << " then " << next;
      EXPECT_EQ(CountOf(w.world, "Survivor"), 1) << "the copy of " << next << " is gone after its first frame";
    }
  }
}

TEST(Singleton, DestroyingTheHolderClearsTheSlotAndACopyDoesNot) {
  SurvivorWorld w;
  w.world.LoadSceneNow("A");
  w.world.RunFrames(1);
  Survivor* holder = Survivor::instance;
  w.world.CreateGameObject("Survivor").AddComponent<Survivor>();
  w.world.RunFrames(1);
  EXPECT_EQ(Survivor::refusals, 1);
  EXPECT_EQ(CountOf(w.world, "Survivor"), 1) << "the copy removed itself";
  EXPECT_EQ(Survivor::instance, holder) << "the copy's end leaves the holder registered";
  // Destruction is complete only once a frame has run, so the slot is read after RunFrames.
  w.world.Destroy(holder->gameObject());
  w.world.RunFrames(1);
  EXPECT_EQ(Survivor::instance, nullptr);
  // With the slot empty the next one to set up takes it.
  auto& next = w.world.CreateGameObject("Survivor").AddComponent<Survivor>();
  w.world.RunFrames(1);
  EXPECT_EQ(Survivor::instance, &next);
}

TEST(Singleton, SceneObjectsRegisterOnlyWhenNoLiveOneHoldsTheSlot) {
  World world(WorldSettings{.seeded = true, .seed = 1, .dataDirectory = {}});
  auto& first = world.CreateGameObject("One").AddComponent<SceneOne>();
  auto& second = world.CreateGameObject("Two").AddComponent<SceneOne>();
  EXPECT_EQ(SceneOne::instance, &first);
  // The second object never held the slot, so its OnDestroy calls Clear without being the
  // registered instance, and the first must stay.
  world.Destroy(second.gameObject());
  world.RunFrames(1);
  EXPECT_EQ(SceneOne::instance, &first);
  world.Destroy(first.gameObject());
  world.RunFrames(1);
  EXPECT_EQ(SceneOne::instance, nullptr);
}

// The shipped scenes both carry the flow singletons; whichever scene loads
// first, the same four objects serve every later scene and no copy lingers.
TEST(Singleton, ShippedFlowSingletonsAreTheFirstScenesWhicheverLoadsFirst) {
  for (const char* first : {"Menu", "LevelVertical"}) {
    test_support::ShippedScene game(3, first);
    World& world = game.world();
    ScoreManagerCtrl* run = ScoreManagerCtrl::instance;
    AudioManagerCtrl* sound = AudioManagerCtrl::instance;
    DataEncryptCtrl* store = DataEncryptCtrl::instance;
    AdsCtrl* ads = AdsCtrl::instance;
    // Stops here on a missing singleton, because comparing null with null further down would pass
    // and prove nothing.
    ASSERT_TRUE(run && sound && store && ads) << first;
    // Starting from Menu the loads are LevelVertical, then Menu again; starting from LevelVertical
    // they are the reverse.
    const std::string other = std::string(first) == "Menu" ? "LevelVertical" : "Menu";
    for (const std::string& next : {other, std::string(first)}) {
      world.LoadSceneNow(next);
      game.Step(2);
      EXPECT_EQ(ScoreManagerCtrl::instance, run) << first << " then " << next;
      EXPECT_EQ(AudioManagerCtrl::instance, sound) << first << " then " << next;
      EXPECT_EQ(DataEncryptCtrl::instance, store) << first << " then " << next;
      EXPECT_EQ(AdsCtrl::instance, ads) << first << " then " << next;
      int runs = 0, sounds = 0, stores = 0, adControllers = 0;
      // The slot alone can't reveal a leftover copy, so every object is searched. Each comparison
      // adds 0 or 1, and a lingering copy would make a total of 2.
      for (const auto& o : world.objects()) {
        runs += o->GetComponent<ScoreManagerCtrl>() != nullptr;
        sounds += o->GetComponent<AudioManagerCtrl>() != nullptr;
        stores += o->GetComponent<DataEncryptCtrl>() != nullptr;
        adControllers += o->GetComponent<AdsCtrl>() != nullptr;
      }
      EXPECT_EQ(runs, 1) << next;
      EXPECT_EQ(sounds, 1) << next;
      EXPECT_EQ(stores, 1) << next;
      EXPECT_EQ(adControllers, 1) << next;
    }
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
