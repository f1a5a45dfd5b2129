#include "game/camera/camera_axis_lock_ctrl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/camera/camera_fixture.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing::CameraFixture;

// Two flags are enough: with neither set, z is expected to be held. That covers 'z' and also an
// unknown letter such as 'q'.
struct AxisCase {
  char16_t axis;
  bool xHeld, yHeld;
};

class AxisLock : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisLock, HoldsItsAxisAfterEveryBodyStageAndLetsTheOthersFollow) {
  const AxisCase c = GetParam();
  CameraFixture f;
  f.lock->axis = c.axis;
  f.lock->position = 1.5f;
  f.lock->SetupPlayerObject(f.player);
  // The framing puts the camera 0.1 of the view height (1.6) above the character.
  for (Vector3 p : {Vector3{3, 4, 0}, Vector3{-2, 9, 0}, Vector3{4.5f, -1, 0}}) {
    f.player->transform().SetPosition(p);
    // One frame is enough to arrive, because the fixture turns the framing's damping off.
    f.world.RunFrames(1);
    const Vector3 raw = f.vcam->state().rawPosition;
    EXPECT_FLOAT_EQ(raw.x, c.xHeld ? 1.5f : p.x);
    // An orthographic size of 8 shows 16 units. Screen height 0.6 is 0.1 away from the middle, and
    // 0.1 x 16 = 1.6, so a character at y = 4 puts the camera at 5.6.
    EXPECT_NEAR(raw.y, c.yHeld ? 1.5f : p.y + 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(raw.z, c.xHeld || c.yHeld ? -10.0f : 1.5f);
    EXPECT_FLOAT_EQ(f.CameraPosition().x, raw.x);
    EXPECT_FLOAT_EQ(f.CameraPosition().y, raw.y);
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, AxisLock,
                         ::testing::Values(AxisCase{u'x', true, false}, AxisCase{u'y', false, true},
                                           AxisCase{u'z', false, false}, AxisCase{u'q', false, false}));

TEST(CameraAxisLock, OnlyTheBodyStageIsLocked) {
  CameraFixture f;
  f.lock->axis = u'x';
  CameraState state;
  state.rawPosition = {3, 4, 5};
  for (CameraStage stage : {CameraStage::Aim, CameraStage::Noise, CameraStage::Finalize}) {
    f.lock->PostPipelineStageCallback(*f.vcam, stage, state, 0.016f);
    EXPECT_EQ(state.rawPosition, Vector3(3, 4, 5));
  }
  f.lock->PostPipelineStageCallback(*f.vcam, CameraStage::Body, state, 0.016f);
  // The lock's position was left at its default, so x goes from 3 to 0 while y and z stay.
  EXPECT_EQ(state.rawPosition, Vector3(0, 4, 5));
}

TEST(CameraAxisLock, FollowsTheRegisteredCharacterAndCopiesTheConfiguredScreenHeight) {
  CameraFixture f;
  // Set before the first frame, because the lock copies the height when it finds the camera.
  f.vcam->framing().m_ScreenY = 0.7f;
  f.world.RunFrames(2);
  EXPECT_TRUE(f.lock->vcam);
  EXPECT_FLOAT_EQ(f.lock->m_ScreenY_target_pos, 0.7f);
  EXPECT_FALSE(f.vcam->Follow);  // nobody registered yet
  f.lock->SetupPlayerObject(f.player);
  f.world.RunFrames(1);
  EXPECT_EQ(f.vcam->Follow.Get(), f.player);
}

TEST(CameraAxisLock, RetriesUntilTheMainCameraHasABrainAndAFramingCamera) {
  CameraFixture f;
  // The main camera becomes one without a brain.
  f.camera->gameObject().SetTag("Untagged");
  GameObject& bare = f.world.CreateGameObject("Bare Camera");
  bare.SetTag("MainCamera");
  bare.AddComponent<Camera>();
  // Brain and framing body are both missing now and are added one at a time, which shows that each
  // is needed.
  f.vcam->body = CameraBody::DoNothing;
  f.world.RunFrames(3);
  EXPECT_FALSE(f.lock->vcam);
  bare.AddComponent<CameraBrain>();
  f.world.RunFrames(2);
  EXPECT_FALSE(f.lock->vcam) << "an active camera without a framing body is not taken";
  f.vcam->body = CameraBody::FramingTransposer;
  f.world.RunFrames(1);
  EXPECT_EQ(f.lock->vcam.Get(), f.vcam);
}

// Frames until the screen height reaches the target, with the gap fraction covered after given frames.
int FramesToSnap(CameraFixture& f, float frameSeconds, int probeFrame, float& coveredAtProbe) {
  // Both are read before the first frame, so coverage is a fraction of the whole gap in either
  // direction: from 0.6 to 0.9, a height of 0.69 is 0.3.
  const float from = f.vcam->framing().m_ScreenY;
  const float to = f.lock->m_ScreenY_target_pos;
  for (int frame = 1; frame <= 1000; ++frame) {
    f.world.Frame(frameSeconds);
    const float y = f.vcam->framing().m_ScreenY;
    if (frame == probeFrame) coveredAtProbe = (y - from) / (to - from);
    // Exact equality is meant: the ease ends by setting the target itself, not by coming close to
    // it.
    if (y == to) return frame;
  }
  return -1;
}

TEST(CameraAxisLock, ScreenHeightEaseCoversTheGapAndSnapsAfterFourSeconds) {
  // The 30 fps case accepts coverage between 0 and 1, as it is there for the snap frame.
  struct Case {
    float frameSeconds;
    int probeFrame;
    float coveredMin, coveredMax;
    int snapFrame;
  };
  // About 32 % after 0.5 s, 79 % after 1 s, 97 % after 1.5 s at 60 fps.
  for (const Case& c : {Case{1 / 60.0f, 30, 0.30f, 0.34f, 241}, Case{1 / 60.0f, 60, 0.77f, 0.81f, 241},
                        Case{1 / 60.0f, 90, 0.96f, 0.98f, 241}, Case{1 / 30.0f, 30, 0.0f, 1.0f, 121}}) {
    CameraFixture f;
    f.lock->SetupPlayerObject(f.player);
    f.world.Frame(c.frameSeconds);  // finds the camera: target 0.6
    f.lock->ChangeYscreenOffset(0.9f);
    float covered = 0;
    // Four seconds are 240 frames at 60 fps and 120 at 30 fps; the snap comes one frame later, at
    // 241 and 121.
    EXPECT_EQ(FramesToSnap(f, c.frameSeconds, c.probeFrame, covered), c.snapFrame) << c.frameSeconds;
    EXPECT_GT(covered, c.coveredMin) << c.probeFrame;
    EXPECT_LT(covered, c.coveredMax) << c.probeFrame;
    // The snap also clears the progress, so the next ease starts slowly again.
    EXPECT_EQ(CameraAxisLockCtrl::t, 0.0f);
  }
}

TEST(CameraAxisLock, EaseBackDownAndStandsStillWhilePausedOrWithoutCharacter) {
  CameraFixture f;
  f.world.RunFrames(1);
  f.lock->ChangeYscreenOffset(0.9f);
  f.world.RunFrames(20);
  EXPECT_FLOAT_EQ(f.vcam->framing().m_ScreenY, 0.6f) << "no character: no ease";
  EXPECT_EQ(CameraAxisLockCtrl::t, 0.0f);

  f.lock->SetupPlayerObject(f.player);
  f.world.RunFrames(10);
  const float moved = f.vcam->framing().m_ScreenY;
  EXPECT_GT(moved, 0.6f);
  f.world.time().SetTimeScale(0);
  // Frames still run at time scale 0, but the ease must not advance, hence the exact comparison
  // with moved.
  f.world.RunFrames(30);
  EXPECT_EQ(f.vcam->framing().m_ScreenY, moved);
  f.world.time().SetTimeScale(1);

  // Back down mid-ease: it goes on from where it is with the progress it has.
  const float tBefore = CameraAxisLockCtrl::t;
  f.lock->ChangeYscreenOffset(0.6f);
  f.world.RunFrames(1);
  EXPECT_GT(CameraAxisLockCtrl::t, tBefore);
  EXPECT_LT(f.vcam->framing().m_ScreenY, moved);
  // 300 frames are 5 s, more than the 4 s after which the ease snaps.
  f.world.RunFrames(300);
  EXPECT_FLOAT_EQ(f.vcam->framing().m_ScreenY, 0.6f);

  // The character gone: the ease halts and no follow target is set.
  f.lock->ChangeYscreenOffset(0.9f);
  f.world.Destroy(*f.player);
  f.world.RunFrames(5);
  EXPECT_EQ(f.vcam->framing().m_ScreenY, 0.6f);
}

TEST(CameraAxisLock, EaseProgressSurvivesASceneLoad) {
  float partial = 0;
  {
    CameraFixture f;
    f.lock->SetupPlayerObject(f.player);
    f.world.RunFrames(1);
    f.lock->ChangeYscreenOffset(0.9f);
    f.world.RunFrames(100);
    partial = CameraAxisLockCtrl::t;
    ASSERT_GT(partial, 0.0f);
    // A new scene: every object goes, the shared progress stays.
    for (const auto& o : f.world.objects()) f.world.Destroy(*o);
    f.world.RunFrames(1);
    EXPECT_EQ(CameraAxisLockCtrl::t, partial);

    // Built by hand, because another CameraFixture would set t back to 0 and lose the progress
    // under test.
    GameObject& cam = f.world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraBrain>();
    GameObject& v = f.world.CreateGameObject("CM vcam1");
    auto& vcam = v.AddComponent<VirtualCamera>();
    vcam.framing().m_ScreenY = 0.6f;
    auto& lock = v.AddComponent<CameraAxisLockCtrl>();
    lock.SetupPlayerObject(&f.world.CreateGameObject("Player"));
    f.world.RunFrames(1);
    lock.ChangeYscreenOffset(0.9f);
    // The progress grows by 0.05 per second. 100 frames leave about 0.083, so this first step
    // covers about 0.025 of the 0.3 gap; starting from zero it would be about 0.00025.
    f.world.RunFrames(1);
    // The first eased frame already moves by the inherited progress.
    EXPECT_NEAR(vcam.framing().m_ScreenY, 0.6f + 0.3f * (partial + 0.05f / 60.0f), 1e-4f);
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
