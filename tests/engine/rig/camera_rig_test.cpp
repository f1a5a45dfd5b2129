#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/camera_extension.h"
#include "engine/rig/camera_rig_system.h"
#include "engine/rig/impulse_listener.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr float kDt = 1.0f / 60.0f;

// Notes its id and the stage at each callback, and shifts the view by 0.5 in x at Finalize. The
// log pointer must be set before the first frame, as the callback uses it without a check.
struct StageLog : CameraExtension {
  std::vector<std::pair<int, CameraStage>>* log = nullptr;
  int id = 0;
  void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
    log->push_back({id, stage});
    if (stage == CameraStage::Finalize) state.positionCorrection += Vector3{0.5f, 0, 0};
  }
};

// Starts with a tagged camera at z = -10 that carries the brain, and a player at no set position.
// No virtual camera exists yet, so a test decides which ones compete.
class RigTest : public ::testing::Test, protected test_support::SeededWorld {
 protected:
  RigTest() : SeededWorld(7) {
    GameObject& camObj = world.CreateGameObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform().SetPosition({0, 0, -10});
    camera = &camObj.AddComponent<Camera>();
    brain = &camObj.AddComponent<CameraBrain>();
    player = &world.CreateGameObject("Player");
  }

  VirtualCamera& MakeVcam(const char* name, Vector3 at, int priority) {
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(at);
    auto& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    // Half the view height in units: the view is 16 units tall, which the dead zone figures below
    // rely on.
    v.lens.orthographicSize = 8;
    return v;
  }
  // The settings are copied into the camera, so changing the caller's FramingTransposer afterwards
  // has no effect.
  VirtualCamera& MakeFollowing(FramingTransposer f) {
    VirtualCamera& v = MakeVcam("Follow", {0, 0, 0}, 10);
    v.Follow = player;
    v.framing() = f;
    return v;
  }
  // In pixels with y counted up from the bottom, while m_ScreenY counts down from the top. Hence
  // m_ScreenY = 0.9 is expected at 0.1 of the height.
  Vector3 PlayerOnScreen() const { return camera->WorldToScreenPoint(player->transform().position()); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  GameObject* player = nullptr;
};

TEST_F(RigTest, BrainAppliesActiveCameraAndSwitchesByPriority) {
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  VirtualCamera& a = MakeVcam("A", {1, 2, 3}, 10);
  a.body = CameraBody::DoNothing;
  VirtualCamera& b = MakeVcam("B", {-4, 5, 0}, 5);
  b.body = CameraBody::DoNothing;
  b.lens.orthographicSize = 3;
  world.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
  EXPECT_EQ(camera->transform().position(), Vector3(1, 2, -10)) << "x, y from the rig; z kept";
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);

  b.priority = 20;
  world.Frame(kDt);
  EXPECT_EQ(camera->transform().position(), Vector3(-4, 5, -10));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3);

  // Equal priority: the one enabled most recently wins.
  a.priority = 20;
  // Switching off and on again renews the enable order. Without it the tie at 20 would not show
  // that the later enabled camera wins.
  a.SetEnabled(false);
  a.SetEnabled(true);
  world.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
  a.gameObject().SetActive(false);
  world.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
}

TEST_F(RigTest, ExtensionsRunAfterEveryStageInOrderAndCorrectionIsPerFrame) {
  VirtualCamera& v = MakeVcam("V", {2, 0, 0}, 10);
  v.body = CameraBody::DoNothing;
  std::vector<std::pair<int, CameraStage>> log;
  auto& first = v.gameObject().AddComponent<StageLog>();
  first.log = &log;
  first.id = 1;
  auto& second = v.gameObject().AddComponent<StageLog>();
  second.log = &log;
  second.id = 2;
  world.Frame(kDt);
  std::vector<std::pair<int, CameraStage>> want = {
      {1, CameraStage::Body},  {2, CameraStage::Body},  {1, CameraStage::Aim},      {2, CameraStage::Aim},
      {1, CameraStage::Noise}, {2, CameraStage::Noise}, {1, CameraStage::Finalize}, {2, CameraStage::Finalize}};
  // Comparing the whole list fixes both orders at once: stages follow one another, and within a
  // stage the extensions run in the order they were added.
  EXPECT_EQ(log, want);
  // Two corrections of 0.5 this frame; the raw pose the camera keeps is untouched.
  EXPECT_FLOAT_EQ(camera->transform().position().x, 3.0f);
  world.Frame(kDt);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 3.0f) << "corrections do not pile up";
  EXPECT_FLOAT_EQ(v.transform().position().x, 2.0f);

  log.clear();
  first.SetEnabled(false);
  world.Frame(kDt);
  // Four stages with one extension left; the disabled one gets no callbacks.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log.front().first, 2);
}

TEST_F(RigTest, FramingWithoutDampingPutsTargetExactlyOnItsScreenPoint) {
  FramingTransposer f;
  f.m_ScreenX = 0.3f;
  f.m_ScreenY = 0.9f;  // from the top: the target sits low on the screen
  f.m_XDamping = f.m_YDamping = 0;
  MakeFollowing(f);
  // The jumps are large and go both ways. With zero damping a single frame must close each of
  // them, putting the player at pixel (216, 128) of 720 x 1280.
  const Vector3 spots[] = {{3, 7, 0}, {3.5f, 9, 0}, {-20, 150, 0}, {0, -4, 0}};
  for (const Vector3& p : spots) {
    player->transform().SetPosition(p);
    world.Frame(kDt);
    Vector3 s = PlayerOnScreen();
    EXPECT_NEAR(s.x, 0.3f * 720, 1e-2f) << p.y;
    EXPECT_NEAR(s.y, 0.1f * 1280, 1e-2f) << p.y;
  }
}

TEST_F(RigTest, DeadZoneHoldsTheCameraForABounceWithinIt) {
  FramingTransposer f;
  f.m_ScreenY = 0.5f;
  f.m_XDamping = f.m_YDamping = 0;
  f.m_DeadZoneHeight = 0.2f;  // +-0.1 of 16 units: +-1.6
  MakeFollowing(f);
  world.Frame(kDt);
  const float y0 = camera->transform().position().y;
  // All these heights lie within 1.6 of the resting point, so the camera must not move, whichever
  // way the player went last.
  for (float y : {1.0f, 1.5f, -1.5f, 0.3f}) {
    player->transform().SetPosition({0, y, 0});
    world.Frame(kDt);
    EXPECT_FLOAT_EQ(camera->transform().position().y, y0) << y;
  }
  player->transform().SetPosition({0, 3.0f, 0});
  world.Frame(kDt);
  // The player is 3.0 above the rest point and the zone reaches 1.6, which leaves 3.0 - 1.6 = 1.4
  // to follow.
  EXPECT_NEAR(camera->transform().position().y, y0 + 1.4f, 1e-4f) << "moves only by the excess";
}

TEST_F(RigTest, AsymmetricDeadZoneFollowsUpButNotDown) {
  FramingTransposer f;
  f.m_ScreenY = 0.9f;
  f.m_XDamping = f.m_YDamping = 0;
  f.m_DeadZoneBottom = 1.0f;
  MakeFollowing(f);
  world.Frame(kDt);
  const float y0 = camera->transform().position().y;
  player->transform().SetPosition({0, 2, 0});
  world.Frame(kDt);
  EXPECT_NEAR(camera->transform().position().y, y0 + 2, 1e-4f) << "a rise is followed at once";
  // From 2 to -30 is a drop of 32 units, twice the view height, yet the camera keeps the height it
  // reached on the rise.
  player->transform().SetPosition({0, -30, 0});
  world.Frame(kDt);
  EXPECT_NEAR(camera->transform().position().y, y0 + 2, 1e-4f) << "a fall is never followed";
  EXPECT_LT(PlayerOnScreen().y, 0) << "the falling target has left the view";
}

TEST_F(RigTest, DampingClosesMostOfTheGapInItsTimeAndStandsStillWhilePaused) {
  FramingTransposer f;
  f.m_XDamping = 0.5f;
  f.m_YDamping = 0;
  MakeFollowing(f);
  world.Frame(kDt);  // the first frame cuts to the target
  EXPECT_NEAR(camera->transform().position().x, 0, 1e-5f);
  player->transform().SetPosition({10, 0, 0});
  world.time().SetTimeScale(0);
  world.RunFrames(10, kDt);
  EXPECT_NEAR(camera->transform().position().x, 0, 1e-5f);
  world.time().SetTimeScale(1);
  // 30 frames are 0.5 s, the damping time itself. By then 99% of the 10 unit gap must be closed,
  // hence 9.9. The ten paused frames before must not count towards it.
  world.RunFrames(30, kDt);
  EXPECT_NEAR(camera->transform().position().x, 9.9f, 0.02f);
}

TEST_F(RigTest, ImpulseShakesTheViewAndDiesOutByItself) {
  FramingTransposer f;
  f.m_XDamping = f.m_YDamping = 0;
  VirtualCamera& v = MakeFollowing(f);
  v.gameObject().AddComponent<ImpulseListener>();
  auto& source = world.CreateGameObject("Platform").AddComponent<ImpulseSource>();
  source.m_ImpulseDefinition.impulseDuration = 0.1f;
  source.m_ImpulseDefinition.decayTime = 0.2f;
  world.Frame(kDt);
  const Vector3 rest = camera->transform().position();

  source.GenerateImpulse();
  source.GenerateImpulse({0.3f, 0, 0});
  // Both impulses count at once, before a frame has run.
  EXPECT_EQ(CameraRigSystem::Of(world).impulses().activeCount(), 2);
  float largest = 0;
  for (int i = 0; i < 15; ++i) {
    world.Frame(kDt);
    largest = std::max(largest, glm::length(camera->transform().position() - rest));
  }
  EXPECT_GT(largest, 0.01f);
  // Together with the loop above this makes 25 frames, about 0.42 s, which is more than the 0.1 s
  // duration and 0.2 s decay added up.
  world.RunFrames(10, kDt);
  EXPECT_EQ(CameraRigSystem::Of(world).impulses().activeCount(), 0);
  // Compared exactly: once the impulses end, no offset may be left behind.
  EXPECT_EQ(camera->transform().position(), rest);
  EXPECT_EQ(v.transform().position(), Vector3(0, 0, 0)) << "shake never moves the raw pose";
}

TEST_F(RigTest, ASnappedListenerMovesTheViewByWholeSteps) {
  FramingTransposer f;
  f.m_XDamping = f.m_YDamping = 0;
  VirtualCamera& v = MakeFollowing(f);
  v.gameObject().AddComponent<ImpulseListener>().m_Snap = 0.125f;
  auto& source = world.CreateGameObject("Platform").AddComponent<ImpulseSource>();
  source.m_DefaultVelocity = {0.2f, -0.5f, 0};
  world.Frame(kDt);
  const Vector3 rest = camera->transform().position();
  source.GenerateImpulse();
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    world.Frame(kDt);
    // The offset measured in snap steps; a shift of -0.25 gives -2. Any value between whole
    // numbers means the snapping was missed.
    const Vector3 d = (camera->transform().position() - rest) / 0.125f;
    EXPECT_NEAR(d.x, std::round(d.x), 1e-3f) << i;
    EXPECT_NEAR(d.y, std::round(d.y), 1e-3f) << i;
    // Without this flag a listener that never moved the view would pass, since zero is a whole
    // number of steps too.
    moved = moved || d.y != 0;
  }
  EXPECT_TRUE(moved);
}

TEST(ImpulseManagerTest, SameSeedSameShakeAndCapacityIsBounded) {
  // Each call builds its own generator and manager, so two traces can differ through the seed
  // alone.
  auto trace = [](std::uint32_t seed) {
    Random random(seed);
    ImpulseManager m;
    m.Add({}, {0, -1, 0}, 0, 0, random);
    std::vector<float> ys;
    for (int i = 0; i < 20; ++i) ys.push_back(m.GetImpulse(i / 60.0, 0).y);
    return ys;
  };
  EXPECT_EQ(trace(3), trace(3));
  EXPECT_NE(trace(3), trace(4));

  Random random(1);
  ImpulseManager m;
  for (int i = 0; i < ImpulseManager::kCapacity + 5; ++i) m.Add({}, {1, 0, 0}, i * 0.001, 0, random);
  // Five more were added than fit, and the count stays at the capacity.
  EXPECT_EQ(m.activeCount(), ImpulseManager::kCapacity);
  // Asking for the shake long after the impulses have ended also drops them, so the count falls to
  // zero.
  m.GetImpulse(100, 100);
  EXPECT_EQ(m.activeCount(), 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
