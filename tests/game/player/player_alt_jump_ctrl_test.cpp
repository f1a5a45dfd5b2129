#include "game/player/player_alt_jump_ctrl.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/game/player/player_fixture.h"

namespace updraft::test {
namespace {
namespace FILE_LOCAL {

struct SteerCase {
  const char* what;
  float firstX;    // < 0: no first finger
  float secondX;   // < 0: no second finger
  float before;    // movement before the frame
  float expected;
};

class SteeringTest : public ::testing::TestWithParam<SteerCase> {};

TEST_P(SteeringTest, TouchHalvesSetTheSidewaysSpeed) {
  const SteerCase& c = GetParam();
  World w;  // 720 px wide: the centre is at 360
  Character ch = MakeCharacter(w);
  w.RunFrames(1);
  Input& input = Input::Of(w);
  if (c.firstX >= 0) input.FingerDown(1, {c.firstX, 100});
  if (c.secondX >= 0) input.FingerDown(2, {c.secondX, 100});
  // A preset value tells a frame that leaves movement alone from one that writes it: at x = 360
  // both 10 and -10 have to survive.
  ch.ctrl->movement = c.before;
  w.Frame(0);  // no physics step: only the steering runs
  EXPECT_FLOAT_EQ(ch.ctrl->movement, c.expected) << c.what;
}

// With the centre at 360, 500 gives 10 and 100 gives -10, while 719 is no faster because only the
// side counts. With two fingers the second one decides.
INSTANTIATE_TEST_SUITE_P(
    Table, SteeringTest,
    ::testing::Values(SteerCase{"right half", 500, -1, 0, 10}, SteerCase{"left half", 100, -1, 0, -10},
                      SteerCase{"no touch stops", -1, -1, 10, 0},
                      SteerCase{"exact centre keeps right", 360, -1, 10, 10},
                      SteerCase{"exact centre keeps left", 360, -1, -10, -10},
                      SteerCase{"the last touch of the list wins", 500, 100, 10, -10},
                      SteerCase{"an earlier touch does not", 100, 500, -10, 10},
                      SteerCase{"far right is no faster", 719, -1, 0, 10}));

TEST(PlayerAltJumpCtrl, LiftingTheFingerStopsTheCharacterInTheNextPhysicsStep) {
  World w;
  Character ch = MakeCharacter(w);
  Physics2D::Of(w);
  w.RunFrames(1);
  Input::Of(w).FingerDown(1, {600, 10});
  // The first frame's step comes before steering has seen the finger; the second frame's step
  // applies the 10.
  w.RunFrames(2);
  EXPECT_FLOAT_EQ(ch.rb->velocity().x, 10);
  Input::Of(w).FingerUp(1);
  w.RunFrames(1);  // steering reads 0 after this frame's step
  w.RunFrames(1);
  EXPECT_FLOAT_EQ(ch.rb->velocity().x, 0);
}

TEST(PlayerAltJumpCtrl, AUiSelectionFreezesTheDirectionButLiftingStillStops) {
  World w;
  Character ch = MakeCharacter(w);
  GameObject& button = w.CreateGameObject("Button");
  w.RunFrames(1);
  Input& input = Input::Of(w);
  input.FingerDown(1, {600, 10});
  w.Frame(0);
  ASSERT_FLOAT_EQ(ch.ctrl->movement, 10);
  EventSystem::Of(w).SetSelectedGameObject(&button);
  // Position 50 lies in the left half and would turn movement to -10 if the selection did not hold
  // it.
  input.FingerMove(1, {50, 10});
  w.Frame(0);
  EXPECT_FLOAT_EQ(ch.ctrl->movement, 10);
  input.FingerUp(1);
  w.Frame(0);
  EXPECT_FLOAT_EQ(ch.ctrl->movement, 0);
}

// The key asks for -10 and the finger at 600 for 10, so the result tells which one was read.
TEST(PlayerAltJumpCtrl, OutsideProductionModeTheAxisSteers) {
  World w;
  Character ch = MakeCharacter(w);
  ch.ctrl->productionMode = false;
  w.RunFrames(1);
  Input::Of(w).SetKey(Key::Left, true);
  Input::Of(w).FingerDown(1, {600, 10});  // ignored in this mode
  w.Frame(0);
  EXPECT_FLOAT_EQ(ch.ctrl->movement, -10);
}

TEST(PlayerAltJumpCtrl, GravityIsTheRisingValueAtRestAndTheFallingValueForEveryBodyOnceItFalls) {
  World w;
  Character ch = MakeCharacter(w);
  GameObject& crate = w.CreateGameObject("Crate");
  crate.transform().SetPosition({5, 0, 0});
  crate.AddComponent<BoxCollider2D>();
  auto& crateBody = crate.AddComponent<Rigidbody2D>();
  Physics2D& physics = Physics2D::Of(w);
  ASSERT_NE(ch.ctrl->risingGravity, ch.ctrl->fallingGravity) << "the two must be told apart";
  w.Frame(0);
  ch.rb->SetVelocity({0, 0});
  ch.rb->gravityScale = 0;  // held at rest: vertical velocity exactly 0
  w.Frame(kFrame);
  EXPECT_FLOAT_EQ(physics.gravity().y, ch.ctrl->risingGravity);
  ch.rb->gravityScale = 1;
  w.Frame(kFrame);  // this step starts at 0 again; the body now moves down
  w.Frame(kFrame);  // first step that sees a downward velocity
  EXPECT_FLOAT_EQ(physics.gravity().y, ch.ctrl->fallingGravity);
  const float before = crateBody.velocity().y;
  w.Frame(kFrame);
  EXPECT_NEAR(crateBody.velocity().y - before, ch.ctrl->fallingGravity * kFrame, 1e-4);
}

TEST(PlayerAltJumpCtrl, TouchingAnEnemyKillsWithTheBurstAndRaisesTheGameOverPageOneSecondLater) {
  World w(WorldSettings{.dataDirectory = TempDir("death")});
  SoundPlayer sound = AddSoundPlayer(w);
  auto& manager = w.CreateGameObject("Run").AddComponent<ScoreManagerCtrl>();
  Character ch = MakeCharacter(w, {0, 2, 0});
  GameObject& enemy = MakeSolid(w, "Spike", {0, 0, 0}, false);
  enemy.SetTag("Enemy");
  w.RunFrames(1);
  ASSERT_EQ(ScoreManagerCtrl::instance, &manager);
  // The high score is still 0 at this point, so its change to 5 marks that the game over page has
  // run.
  manager.currentScore = 5;

  int frames = 0;
  while (!ch.ctrl->isDying() && frames < 120) {
    w.Frame(kFrame);
    ++frames;
  }
  ASSERT_TRUE(ch.ctrl->isDying());
  EXPECT_EQ(sound.Played("GameOver"), 1);
  EXPECT_FALSE(ch.rb->simulated());
  EXPECT_FALSE(ch.renderer->enabled());
  EXPECT_TRUE(ch.burst->isPlaying());
  EXPECT_FALSE(ch.flyTrail->gameObject().activeSelf());
  EXPECT_FALSE(ch.dust->gameObject().activeSelf());

  w.RunFrames(58);  // 0.97 s later: still there, no page yet
  EXPECT_TRUE(ch.object->activeSelf());
  EXPECT_EQ(manager.highScore, 0);
  // 61 frames are about 1.02 s, just past the one second delay.
  w.RunFrames(3);
  EXPECT_FALSE(ch.object->activeSelf());
  EXPECT_EQ(manager.highScore, 5);  // GameOverPage ran once, after the second
}

// The sound is the one a death plays, but no dying starts: the body stays simulated and the sprite
// stays visible.
TEST(PlayerAltJumpCtrl, TheRemoverOnlyPlaysTheSound) {
  World w(WorldSettings{.dataDirectory = TempDir("remover")});
  SoundPlayer sound = AddSoundPlayer(w);
  Character ch = MakeCharacter(w);
  GameObject& remover = MakeSolid(w, "Remover", {0, -3, 0}, false);
  remover.SetTag("SpriteDestroyer");
  w.RunFrames(1);
  Deliver(*ch.ctrl, ContactFrom(*remover.GetComponent<Collider2D>(), nullptr, {0, 0}));
  EXPECT_EQ(sound.Played("GameOver"), 1);
  EXPECT_FALSE(ch.ctrl->isDying());
  EXPECT_TRUE(ch.rb->simulated());
  EXPECT_TRUE(ch.renderer->enabled());
}

TEST(PlayerAltJumpCtrl, FallingIntoTheTriggerRemoverPlaysTheSoundOnce) {
  World w(WorldSettings{.dataDirectory = TempDir("remover-trigger")});
  SoundPlayer sound = AddSoundPlayer(w);
  Character ch = MakeCharacter(w);
  // The remover as the game builds it: a dynamic body without gravity and a
  // trigger, the only kind of body that meets static platforms too.
  GameObject& remover = w.CreateGameObject("Remover");
  remover.SetTag("SpriteDestroyer");
  remover.transform().SetPosition({0, -3, 0});
  remover.AddComponent<Rigidbody2D>().gravityScale = 0;
  auto& box = remover.AddComponent<BoxCollider2D>();
  box.size = {20, 1};
  box.isTrigger = true;
  // 90 frames are 1.5 s, enough to fall the 2 units to the trigger's top at -2.5 and into it; a
  // count of 1 shows that overlapping it for several frames does not repeat the sound.
  w.RunFrames(90);
  EXPECT_EQ(sound.Played("GameOver"), 1);
  EXPECT_FALSE(ch.ctrl->isDying());
}

// The trails do not play on awake, so the first checks start from stopped particles, and the
// renderer is the only thing changed before the second call.
TEST(PlayerAltJumpCtrl, JumpParticlesOnlyWhileTheRendererIsOn) {
  World w;
  Character ch = MakeCharacter(w);
  w.RunFrames(1);
  ch.renderer->SetEnabled(false);
  ch.ctrl->JumpAnimMethod();
  EXPECT_FALSE(ch.dust->isPlaying());
  EXPECT_FALSE(ch.jumpTrail->isPlaying());
  ch.renderer->SetEnabled(true);
  ch.ctrl->JumpAnimMethod();
  EXPECT_TRUE(ch.dust->isPlaying());
  EXPECT_TRUE(ch.jumpTrail->isPlaying());
}

// The expected colour is the one the fixture gives the sprite, and 360 is half of the 720 px
// width.
TEST(PlayerAltJumpCtrl, StartTakesTheSpriteColourAndHidesTheRing) {
  World w;
  Character ch = MakeCharacter(w);
  w.RunFrames(1);
  EXPECT_EQ(ch.ctrl->playerColor, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(ch.dust->main.startColor, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_FALSE(ch.ring->activeSelf());
  EXPECT_FLOAT_EQ(ch.ctrl->screenCenterX, 360);
}

// The argument 0.1 does not end up as the alpha: 0.3 becomes 1, and red keeps its 0.2.
TEST(PlayerAltJumpCtrl, MakePlayerVisibleAlwaysMakesItOpaque) {
  World w;
  Character ch = MakeCharacter(w);
  w.RunFrames(1);
  ch.renderer->color.a = 0.3f;
  ch.ctrl->MakePlayerVisibleorInvisible(0.1f);
  EXPECT_FLOAT_EQ(ch.renderer->color.a, 1);
  EXPECT_FLOAT_EQ(ch.renderer->color.r, 0.2f);
}

// A plain camera is present, so having a main camera alone is not enough to get an object back.
TEST(PlayerAltJumpCtrl, NoVirtualCameraGivesNoObject) {
  World w;
  Character ch = MakeCharacter(w);
  MakeCamera(w);
  w.RunFrames(1);
  EXPECT_EQ(ch.ctrl->GetVcamCamreaObject(), nullptr);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft::test
