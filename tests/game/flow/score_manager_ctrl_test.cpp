#include "game/flow/score_manager_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/nrbf_byte_array.h"
#include "game/flow/score_text.h"
#include "game/flow/score_view.h"
#include "game/level/env_spwaner_ctrl.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_flow::ShippedSettings;
using testing_flow::TempDir;

/// Stands in for the main menu and the game-over menu: counts refreshes.
class CountingView : public Behaviour, public ScoreView {
 public:
  // Records the best as it stands at the moment of the refresh, so a test can tell whether the
  // manager updated it before or after calling the view. A refresh with no manager records -1.
  void SetupVariables() override {
    ++calls;
    shownHighScore = ScoreManagerCtrl::instance ? ScoreManagerCtrl::instance->highScore : -1;
  }
  int calls = 0;
  int shownHighScore = -1;
};

// Holds the parameters of both the loading screen and the game-over canvas, so one controller
// serves either. With no transitions, a trigger that has been set stays set and can be read back
// later.
std::shared_ptr<AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("ShowGameOver").AddTrigger("CloseWindow").AddState("Idle", 0, /*loop=*/true);
  return c;
}

/// Two scenes like the game's: "Menu" with the save store, a run manager, a
/// loading screen and a menu tagged "MainMenu"; "LevelVertical" with another
/// run manager, a character and a score label.
class RunManagerTest : public ::testing::Test {
 protected:
  RunManagerTest() : world(WorldSettings{.dataDirectory = dir.path()}) {
    world.RegisterScene("Menu", [this](World& w) {
      w.CreateGameObject("Save Store").AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
      GameObject& loading = w.CreateGameObject("Loading Screen");
      loading.AddComponent<Animator>().controller = Controller();
      // Hidden at first, so an active screen after StartRun is the manager's doing.
      loading.SetActive(false);
      auto& run = w.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
      run.loadingGameScreenObj = loading;
      run.loadingGameScreenAnimatorObj = loading;
      GameObject& menu = w.CreateGameObject("Main Menu");
      menu.SetTag(menuTag);
      menu.AddComponent<CountingView>();
      ++menuBuilds;
    });
    world.RegisterScene("LevelVertical", [this](World& w) {
      w.CreateGameObject("Save Store").AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
      w.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
      GameObject& player = w.CreateGameObject("Player");
      player.SetTag("Player");
      GameObject& label = w.CreateGameObject("Score Label");
      label.AddComponent<Text>();
      GameObject& canvas = w.CreateGameObject("Game Over Canvas");
      canvas.AddComponent<Animator>().controller = Controller();
      canvas.AddComponent<CountingView>();
      // Index 4 differs from the 0 of a reset and the 2 used below, so a copied value can be told
      // from a kept one.
      if (withSwapner) w.CreateGameObject(swapnerName).AddComponent<EnvSpwanerCtrl>().currentLevelIndex = 4;
    });
  }

  // The extra frame lets the Start of the new objects run, which LoadSceneNow alone does not do.
  void StartIn(const std::string& scene) {
    world.LoadSceneNow(scene);
    world.RunFrames(1);
  }

  /// Registers the level's objects with the run manager, as their own behaviours will.
  void RegisterLevelObjects() {
    ScoreManagerCtrl& run = *ScoreManagerCtrl::instance;
    run.playerObj = world.Find("Player");
    run.currentScoreObj = world.Find("Score Label");
    run.CanvasGameOverObj = world.Find("Game Over Canvas");
  }

  // Writes past the manager, whose highScore in memory stays as it was until it reads the store
  // again.
  void StoreBest(const std::string& text) { DataEncryptCtrl::instance->StoreHighScore(text); }

  ScoreManagerCtrl& run() { return *ScoreManagerCtrl::instance; }
  GameObject& player() { return *world.Find("Player"); }
  // Runs exactly one frame, so each move gives the manager one chance to score.
  void MovePlayerTo(float y) {
    player().transform().SetPosition({0, y, 0});
    world.RunFrames(1);
  }
  std::string Label() { return world.Find("Score Label")->GetComponent<Text>()->text; }

  // Declared before world, whose settings take its path; being destroyed in reverse order, the
  // world ends while the folder still exists.
  TempDir dir;
  World world;
  std::string menuTag = "MainMenu";
  bool withSwapner = true;
  std::string swapnerName = "Environment Swapner";
  int menuBuilds = 0;
};

TEST_F(RunManagerTest, ScoringNeedsMoreThanTenWholeUnitsAboveTheBase) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  run().ResetVariables();
  const struct {
    float y;
    int score;
    float base;
  } steps[] = {{10.99f, 0, 0}, {11.0f, 1, 11.0f}, {21.99f, 1, 11.0f}, {22.0f, 2, 22.0f}};
  for (const auto& s : steps) {
    MovePlayerTo(s.y);
    EXPECT_EQ(run().currentScore, s.score) << "at " << s.y;
    EXPECT_FLOAT_EQ(run().lastPosition.y, s.base) << "at " << s.y;
  }
  EXPECT_EQ(Label(), ScoreText(2));
}

// A base of 11.9 counts as 11, so 21.99 gives 21 - 11 = 10 and 22 gives 11. Uncut values would
// score too early, as 21.99 - 11.9 is 10.09; a base rounded to 12 would leave 22 short.
TEST_F(RunManagerTest, BaseIsCutBeforeComparing) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  run().lastPosition = {0, 11.9f, 0};
  MovePlayerTo(21.99f);
  EXPECT_EQ(run().currentScore, 0);
  MovePlayerTo(22.0f);
  EXPECT_EQ(run().currentScore, 1);
}

// The base jumps to the full height reached, fraction included, so the climb beyond the first
// eleven units is not saved up for later frames.
TEST_F(RunManagerTest, OnePointPerFrameHoweverFarTheClimb) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  MovePlayerTo(30.5f);
  EXPECT_EQ(run().currentScore, 1);
  EXPECT_FLOAT_EQ(run().lastPosition.y, 30.5f);
}

TEST_F(RunManagerTest, ScoresWhileTheGameStandsStill) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  // Scoring depends on frames and position, not on game time, so a scale of 0 does not stop it.
  world.time().SetTimeScale(0);
  MovePlayerTo(11);
  EXPECT_EQ(run().currentScore, 1);
}

TEST_F(RunManagerTest, NoCharacterNoScoreAndResetMovesNothing) {
  StartIn("LevelVertical");
  ASSERT_EQ(run().playerObj.Get(), nullptr);
  // A nonzero start shows both that the idle frames leave the score alone and that the reset
  // clears it without a character.
  run().currentScore = 5;
  // High enough to score, were it the registered character.
  player().transform().SetPosition({0, 40, 0});
  world.RunFrames(2);
  EXPECT_EQ(run().currentScore, 5);
  run().ResetVariables();
  EXPECT_EQ(run().currentScore, 0);
  EXPECT_EQ(player().transform().position(), Vector3(0, 40, 0)) << "an unregistered object stays where it is";
}

TEST_F(RunManagerTest, ResetPutsTheCharacterBackAndZeroesTheRun) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  MovePlayerTo(40);
  run().currentLevelIndex = 3;
  run().ResetVariables();
  EXPECT_EQ(run().currentScore, 0);
  EXPECT_EQ(run().currentLevelIndex, 0);
  EXPECT_EQ(run().lastPosition, Vector3(0, 0, 0));
  EXPECT_EQ(player().transform().position(), ScoreManagerCtrl::kPlayerStartPosition);
  EXPECT_EQ(Label(), ScoreText(0));
}

TEST_F(RunManagerTest, ReadsTheStoredBestAtSetUp) {
  StartIn("Menu");
  StoreBest("123");
  // The first load ran before "123" was stored; this second one makes the surviving manager read
  // the file again.
  world.LoadSceneNow("Menu");
  world.RunFrames(1);
  EXPECT_EQ(run().highScore, 123);
}

TEST_F(RunManagerTest, EqualScoreWritesNothingAndOneMoreReplacesTheBest) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  StoreBest("5");
  run().getHighScore();
  const std::string file = dir.File("PL_DATA.dat");
  // With the file gone, any write would bring it back, so its absence proves that 5 against 5
  // saved nothing. The comparison still works because the best is held in memory.
  std::filesystem::remove(file);
  run().currentScore = 5;
  run().GameOverPage();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(run().highScore, 5);
  run().currentScore = 6;
  run().GameOverPage();
  EXPECT_EQ(run().highScore, 6);
  EXPECT_EQ(DataEncryptCtrl::instance->FetchHighScoreData(), "6");
}

// Copy B read best 3 at start; copy A saved 100 since; B's run of 5 ends.
TEST_F(RunManagerTest, AStaleCopyEndingALowerRunKeepsTheOtherCopysBest) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  StoreBest("3");
  run().getHighScore();
  ASSERT_EQ(run().highScore, 3);
  {
    World copyA(WorldSettings{.dataDirectory = dir.path()});
    copyA.CreateGameObject("Save Store")
        .AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv)
        .StoreBestScore(100);
  }
  run().currentScore = 5;
  run().GameOverPage();
  EXPECT_EQ(DataEncryptCtrl::instance->FetchHighScoreData(), "100");
  EXPECT_EQ(run().highScore, 100);
}

TEST_F(RunManagerTest, ABestThatDecryptsToNoNumberIsKeptAsideAndNamedForTheMenu) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  const Bytes key = testing_flow::BytesOf(ShippedSettings().saveKey), iv = testing_flow::BytesOf(ShippedSettings().saveIv);
  const Bytes damage = NrbfByteArray::Encode(DataEncryptCtrl::Encrypt("-7", key, iv));
  dir.Write("PL_DATA.dat", damage);
  ScopedLogCapture log;
  run().getHighScore();
  EXPECT_EQ(run().highScore, 0);
  EXPECT_EQ(run().damagedBestKeptAs, "PL_DATA.dat.damaged");
  EXPECT_EQ(ReadFileBytes(dir.File("PL_DATA.dat.damaged")), damage);
  EXPECT_FALSE(std::filesystem::exists(dir.File("PL_DATA.dat")));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("kept as PL_DATA.dat.damaged"), std::string::npos) << log.lines()[0].text;
  // The next run's best is written beside the kept copy, never over it.
  run().currentScore = 4;
  run().GameOverPage();
  EXPECT_EQ(DataEncryptCtrl::instance->FetchHighScoreData(), "4");
  EXPECT_EQ(ReadFileBytes(dir.File("PL_DATA.dat.damaged")), damage);
}

TEST_F(RunManagerTest, GameOverFillsThePageAndShowsIt) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  GameObject& canvas = *world.Find("Game Over Canvas");
  run().currentScore = 9;
  run().GameOverPage();
  EXPECT_EQ(canvas.GetComponent<CountingView>()->calls, 1);
  // Seeing 9 here means the new best was set before the page was refreshed.
  EXPECT_EQ(canvas.GetComponent<CountingView>()->shownHighScore, 9);
  EXPECT_TRUE(canvas.GetComponent<Animator>()->GetBool("ShowGameOver"));
}

TEST_F(RunManagerTest, FailedBestScoreWriteKeepsTheOldFileAndTheRunGoesOn) {
  StartIn("LevelVertical");
  RegisterLevelObjects();
  StoreBest("5");
  run().getHighScore();
  run().currentScore = 8;
  ScopedLogCapture log;
  // Armed only after StoreBest, which would otherwise take the failure itself. The file then keeps
  // 5 while the manager goes on with 8 in memory.
  FailNextAtomicWriteForTesting(AtomicWriteStage::Rename);
  run().GameOverPage();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(DataEncryptCtrl::instance->FetchHighScoreData(), "5");
  EXPECT_EQ(run().highScore, 8);
  EXPECT_TRUE(world.Find("Game Over Canvas")->GetComponent<Animator>()->GetBool("ShowGameOver"));
}

TEST_F(RunManagerTest, LaterCopyRereadsTheBestRefreshesTheMenuAndGoes) {
  StartIn("Menu");
  ScoreManagerCtrl* first = ScoreManagerCtrl::instance;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().sceneId(), World::kPersistentScene);
  StoreBest("77");
  // Moved off zero so the reset caused by the later copy can be seen.
  first->lastPosition = {0, 50, 0};

  world.LoadSceneNow("Menu");
  // The copy's Start runs on the next frame; its object goes at the end of it.
  std::vector<ScoreManagerCtrl*> managers;
  // The instance pointer leads only to the first manager, so the copy has to be found among the
  // world's objects.
  for (const auto& o : world.objects())
    if (auto* m = o->GetComponent<ScoreManagerCtrl>()) managers.push_back(m);
  ASSERT_EQ(managers.size(), 2u);
  // A Ref, unlike a plain pointer, can still be tested after the frame below destroys the object.
  Ref<GameObject> copy(managers[0] == first ? managers[1]->gameObject() : managers[0]->gameObject());
  world.RunFrames(1);

  EXPECT_FALSE(copy);
  EXPECT_EQ(ScoreManagerCtrl::instance, first);
  EXPECT_EQ(first->highScore, 77);
  EXPECT_EQ(first->lastPosition, Vector3(0, 0, 0));
  GameObject* menu = world.FindWithTag("MainMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(first->CanvasMainMenuObj.Get(), menu);
  // This menu came with the second load and has its own counter, so 1 means a single refresh.
  EXPECT_EQ(menu->GetComponent<CountingView>()->calls, 1);
  EXPECT_EQ(menu->GetComponent<CountingView>()->shownHighScore, 77);
}

// Tags are matched by case. A miss leaves the reference empty and the menu without a refresh.
TEST_F(RunManagerTest, MenuTagInAnotherCaseIsNotFound) {
  menuTag = "mainMenu";
  StartIn("Menu");
  EXPECT_FALSE(run().CanvasMainMenuObj);
  EXPECT_EQ(world.Find("Main Menu")->GetComponent<CountingView>()->calls, 0);
}

// The manager lives in the persistent scene, while the menu is destroyed with its own; the Ref
// then reads as absent instead of dangling. The level has no object tagged "MainMenu" that could
// fill it again.
TEST_F(RunManagerTest, SingletonSurvivesTheLoadWhileSceneReferencesGoAbsent) {
  StartIn("Menu");
  ScoreManagerCtrl* first = ScoreManagerCtrl::instance;
  Ref<ScoreManagerCtrl> firstRef(first);
  first->CanvasMainMenuObj = world.FindWithTag("MainMenu");
  ASSERT_TRUE(first->CanvasMainMenuObj);
  world.LoadSceneNow("LevelVertical");
  world.RunFrames(1);
  EXPECT_TRUE(firstRef);
  EXPECT_EQ(ScoreManagerCtrl::instance, first);
  EXPECT_FALSE(first->CanvasMainMenuObj);
}

TEST_F(RunManagerTest, LoadingScreenWaitsForEveryLoadThenClosesAndHides) {
  StartIn("Menu");
  ScoreManagerCtrl& manager = run();
  GameObject* screen = manager.loadingGameScreenObj.Get();
  ASSERT_NE(screen, nullptr);
  Ref<GameObject> screenRef(screen);
  // The plain pointer stays usable across the load because StartRun moves the screen to the
  // persistent scene.
  Animator* animator = screen->GetComponent<Animator>();

  manager.ResetVariables();
  manager.StartRun();
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_EQ(screen->sceneId(), World::kPersistentScene);
  ASSERT_EQ(manager.loadsStarted().size(), 1u);
  EXPECT_FALSE(manager.loadsStarted()[0]->isDone);

  world.RunFrames(1);  // the load replaces the scene at the end of this frame
  EXPECT_EQ(world.activeSceneName(), "LevelVertical");
  EXPECT_TRUE(manager.loadsStarted()[0]->isDone);
  EXPECT_FALSE(animator->GetBool("CloseWindow"));
  world.RunFrames(1);  // the routine sees the finished load
  EXPECT_TRUE(screenRef);
  EXPECT_TRUE(animator->GetBool("CloseWindow"));  // no transition of the fixture consumes it
  EXPECT_TRUE(screen->activeSelf());

  world.RunFrames(30);  // half a second of game time
  EXPECT_TRUE(screen->activeSelf());
  // The close takes one second from the trigger: 30 frames fall short of it, 30 + 40 = 70 go past.
  world.RunFrames(40);
  EXPECT_FALSE(screen->activeSelf());
}

// The first close begins at about frame 2 and would hide the screen near frame 62. The second run
// starts at frame 50, so the check at frame 70 lies past the first deadline but before the second,
// near 112; by frame 120 the screen must be gone.
TEST_F(RunManagerTest, ASecondRunDuringTheCloseKeepsItsLoadingScreenForItsFullSecond) {
  StartIn("Menu");
  ScoreManagerCtrl& manager = run();
  GameObject* screen = manager.loadingGameScreenObj.Get();
  manager.StartRun();
  world.RunFrames(50);  // the first close is most of its second along
  ASSERT_TRUE(screen->activeSelf());
  manager.ResetVariables();
  manager.StartRun();  // play again, as quick as a finger can
  world.RunFrames(20);
  EXPECT_TRUE(screen->activeSelf()) << "the first run's close must not hide the second run's screen";
  world.RunFrames(50);
  EXPECT_FALSE(screen->activeSelf());
}

TEST_F(RunManagerTest, LoadingScreenStaysWhileTheGameStandsStill) {
  StartIn("Menu");
  GameObject* screen = run().loadingGameScreenObj.Get();
  run().StartRun();
  // Two frames finish the load and start the close, so the pause falls within its one-second wait.
  // That wait counts game time: 120 frames at scale 0 add nothing to it.
  world.RunFrames(2);
  world.time().SetTimeScale(0);
  world.RunFrames(120);
  EXPECT_TRUE(screen->activeSelf());
  world.time().SetTimeScale(1);
  world.RunFrames(70);
  EXPECT_FALSE(screen->activeSelf());
}

// The index is taken from the level's EnvSpwanerCtrl, where the scene builder put 4.
TEST_F(RunManagerTest, ContinueKeepsTheLevelKindOfTheSwapner) {
  StartIn("LevelVertical");
  run().StoreCurrentGameLevel();
  EXPECT_TRUE(run().showedRewaredAds);
  EXPECT_TRUE(run().enableCountDown);
  EXPECT_EQ(run().currentLevelIndex, 4);
}

TEST_F(RunManagerTest, ContinueWithoutSwapnerKeepsTheLevelIndex) {
  // Differs from the usual name only in the case of one letter, which is enough for the lookup to
  // miss. The index then stays at 2, but the countdown is still enabled.
  swapnerName = "Environment swapner";
  StartIn("LevelVertical");
  run().currentLevelIndex = 2;
  run().StoreCurrentGameLevel();
  EXPECT_EQ(run().currentLevelIndex, 2);
  EXPECT_TRUE(run().enableCountDown);
}

// Uses its own world instead of the fixture's, because the world has to end inside the test for
// the pointer to be checked afterwards.
TEST(RunManagerInstance, NoDanglingSingletonAfterTheWorldEnds) {
  {
    TempDir dir;
    World world(WorldSettings{.dataDirectory = dir.path()});
    world.CreateGameObject("Score Manager").AddComponent<ScoreManagerCtrl>();
    world.RunFrames(1);
    EXPECT_NE(ScoreManagerCtrl::instance, nullptr);
  }
  EXPECT_EQ(ScoreManagerCtrl::instance, nullptr);
}

// Blanks around the number and a single sign are accepted; anything else left over, or a value
// outside int, gives 0. So 2147483647 is kept and 2147483648 becomes 0. The lowest int is written
// as -2147483647 - 1 because 2147483648 is not an int literal.
TEST(RunManagerParse, BestScoreText) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"123", 123},  {" 42 ", 42},       {"+7", 7},        {"-3", -3},       {"\t9\n", 9},
               {"", 0},       {"abc", 0},         {"12a", 0},       {"1 2", 0},       {"--1", 0},
               {"+", 0},      {"2147483647", 2147483647},           {"2147483648", 0}, {"-2147483648", -2147483647 - 1},
               {"1.5", 0},    {"99999999999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(ScoreManagerCtrl::ParseScore(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
