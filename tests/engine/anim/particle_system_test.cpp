#include "engine/anim/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

class ParticleSystemTest : public ::testing::Test, protected test_support::SeededWorld {
 protected:
  ParticleSystemTest() : SeededWorld(7) {}
  GameObject& trail = world.CreateGameObject("Trail");

  // Settings are made before Awake, as a scene or template build does.
  template <class Configure>
  ParticleSystem& Make(GameObject& object, Configure configure) {
    // The scope has to stay open until configure has run. Otherwise the component would wake with
    // its default settings, and playOnAwake = false would come too late.
    World::BuildScope build(world);
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
    configure(ps);
    return ps;
  }
  ParticleSystem& MakeTrail() {
    return Make(trail, [](ParticleSystem& ps) {
      // At 120 per second, two particles are born in a frame and each lives for 30 frames.
      ps.main.startLifetime = 0.5f;
      ps.emission.rateOverTime = 120;
    });
  }
};

TEST_F(ParticleSystemTest, StoppedSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem& ps = MakeTrail();
  EXPECT_TRUE(ps.isPlaying());  // play on awake
  Frames(30);
  ASSERT_GT(ps.particleCount(), 0);
  ps.Stop();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.isStopped());
  EXPECT_FALSE(ps.isEmitting());
  int last = ps.particleCount();
  // 29 frames are 0.483 s, just under the lifetime, so the youngest particles are still alive
  // afterwards.
  for (int frame = 0; frame < 29; ++frame) {
    Frames(1);
    EXPECT_LE(ps.particleCount(), last);  // nothing new after Stop
    last = ps.particleCount();
  }
  EXPECT_GT(ps.particleCount(), 0);
  EXPECT_TRUE(ps.isPlaying());
  Frames(2);  // every particle is older than 0.5 s now
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  Frames(2);
  EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StoppingASystemWithoutParticlesStopsItAtOnce) {
  ParticleSystem& ps = MakeTrail();
  // Called before any frame has emitted, so there is nothing to wait for. Clear has the same
  // effect further down by removing the particles that kept the stopped system playing.
  ps.Stop();
  EXPECT_TRUE(ps.isStopped());
  ps.Play();
  Frames(10);
  ps.Stop();
  ps.Clear();
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndOneShotsEnd) {
  ParticleSystem& ps = Make(trail, [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    ps.main.loop = false;
    ps.main.duration = 0.5f;
    ps.main.startLifetime = 2;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, 8}, {0.25f, 4}};
  });
  Frames(5);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.Play();
  Frames(1);
  EXPECT_EQ(ps.particleCount(), 8);
  // 16 frames after Play is about 0.267 s, past the second burst at 0.25 s: 8 + 4 = 12. The next
  // 30 frames cross the end of the 0.5 s cycle and add nothing, because the system does not loop.
  Frames(15);
  EXPECT_EQ(ps.particleCount(), 12);
  Frames(30);
  EXPECT_EQ(ps.particleCount(), 12);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());  // its particles live on
  // The second burst dies at about 2.25 s; by now about 2.77 s have passed.
  Frames(120);
  EXPECT_TRUE(ps.isStopped());

  ps.main.loop = true;
  ps.Play();
  // 31 frames are about 0.517 s, so the looping system has just begun its second cycle: 8 + 4 + 8
  // = 20.
  Frames(31);  // two cycles begun
  EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleSystemTest, PoolIsCappedAndEmitWorksWhenNotPlaying) {
  ParticleSystem& ps = Make(trail, [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    ps.main.maxParticles = 1000;
  });
  // The 500 particles beyond the cap are dropped; they are not queued and do not replace older
  // ones in the count.
  ps.Emit(1500);
  EXPECT_EQ(ps.particleCount(), 1000);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isStopped());  // particles are left
  ps.Clear();
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleSystemTest, GravityColourAndSimulationSpace) {
  // Static and shared by all particle systems, so the test sets the value its numbers depend on.
  ParticleSystem::gravity = {0, -9.81f, 0};
  ParticleSystem& ps = Make(trail, [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    ps.main.startSpeed = 0;
    ps.main.startLifetime = 10;
    ps.main.gravityModifier = 2;
    ps.main.simulationSpace = ParticleSimulationSpace::World;
    ps.main.startColor = Color(1, 0, 0, 1);
    ps.shape.radius = 0;
  });
  trail.transform().SetPosition({3, 4, 0});
  ps.Emit(1);
  // The colour is copied into a particle at birth, so changing the setting leaves the first one
  // red.
  ps.main.startColor = Color(0, 1, 0, 1);
  ps.Emit(1);
  ASSERT_EQ(ps.particleCount(), 2);
  EXPECT_EQ(ps.particles()[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(ps.particles()[1].color, Color(0, 1, 0, 1));
  EXPECT_FLOAT_EQ(ps.particles()[0].position.x, 3.0f);
  trail.transform().SetPosition({-50, 0, 0});  // world-space particles stay behind
  Frames(60);
  // One second at 9.81 times the modifier of 2 gives 19.62. The fall is about 9.81 units, and the
  // looser limit of 9 leaves room for the error of stepping by frames.
  EXPECT_NEAR(ps.particles()[0].velocity.y, -19.62f, 1e-3f);
  EXPECT_NEAR(ps.particles()[0].position.x, 3.0f, 1e-5f);
  EXPECT_LT(ps.particles()[0].position.y, 4.0f - 9.0f);
  Bounds b = ps.bounds();
  EXPECT_NEAR(b.center.x, 3.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, ConeKeepsWithinItsSpread) {
  ParticleSystem& ps = Make(trail, [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    ps.main.startSpeed = 1;
    ps.shape.direction = {1, 0, 0};
    ps.shape.spreadDegrees = 10;
  });
  ps.Emit(200);
  for (int i = 0; i < ps.particleCount(); ++i) {
    const Vector3& v = ps.particles()[i].velocity;
    // At speed 1 the x velocity is the cosine of the angle to the cone's axis, and cos 10° is
    // about 0.985.
    EXPECT_GT(v.x, 0.98f);  // cos 10°
    EXPECT_LE(std::abs(ps.particles()[i].position.y), 1.0f);
  }
}

TEST_F(ParticleSystemTest, DeactivatedSystemFreezesAndPlaysAgainWhenShown) {
  ParticleSystem& ps = MakeTrail();
  Frames(10);
  ps.Stop();
  // 40 frames outlast the 0.5 s lifetime, so the system is fully stopped before it is hidden.
  // Showing it again starts it without a call to Play.
  Frames(40);
  ASSERT_TRUE(ps.isStopped());
  trail.SetActive(false);
  trail.SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, LiveParticlesAreDrawnAsWorldQuads) {
  GameObject& cam = world.CreateGameObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  RenderSystem& render = RenderSystem::Of(world);
  ParticleSystem& ps = Make(trail, [](ParticleSystem& ps) {
    ps.main.playOnAwake = false;
    // With no speed and no radius, all five particles stay at the trail's position.
    ps.main.startSpeed = 0;
    ps.shape.radius = 0;
  });
  ps.Emit(5);
  Frames(1);
  EXPECT_EQ(render.stats().worldQuads, 5);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
