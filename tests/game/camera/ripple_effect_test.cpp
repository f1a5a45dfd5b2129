#include "game/camera/ripple_effect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "tests/game/camera/camera_fixture.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::shared_ptr<Shader> RippleShader() {
  return Shader::Load(std::string(UPDRAFT_SOURCE_DIR) + "/assets/shaders", "ripple");
}

struct RippleScene {
  explicit RippleScene(std::shared_ptr<Shader> shader) : world(test_support::SeededSettings(7)) {
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    World::BuildScope build(world);  // the shader is a setting, in place before set-up
    cam.AddComponent<Camera>();
    ripple = &cam.AddComponent<RippleEffect>();
    ripple->shader = std::move(shader);
  }
  World world;
  RippleEffect* ripple = nullptr;
};

TEST(RippleEffect, TheShaderAssetLoadsAndReadsTheParameters) {
  std::shared_ptr<Shader> shader = RippleShader();
  ASSERT_TRUE(shader);
  for (const char* name : {"_MainTex", "_GradTex", "_Reflection", "_Params1", "_Params2", "_Drop1", "_Drop2", "_Drop3"})
    EXPECT_NE(shader->fragmentSource().find(name), std::string::npos) << name;
  EXPECT_EQ(shader->fragmentSource().find("#version"), std::string::npos);
  EXPECT_EQ(shader->vertexSource().find("#version"), std::string::npos);
}

TEST(RippleEffect, SetUpSamplesTheWaveformIntoASingleRow) {
  RippleScene s(RippleShader());
  const Texture& tex = *s.ripple->gradTexture;
  EXPECT_EQ(tex.width(), 2048);
  EXPECT_EQ(tex.height(), 1);
  EXPECT_TRUE(tex.alphaOnly);
  EXPECT_EQ(tex.filter, TextureFilter::Bilinear);
  EXPECT_EQ(tex.wrap, TextureWrap::Clamp);
  auto alpha = [&](int x) { return static_cast<int>(tex.pixels()[static_cast<std::size_t>(x) * 4 + 3]); };
  // Worked out by hand from the default keys: pixel i holds the curve at
  // t = i / 2048; between keys (t0, v0) and (t1, v1) with flat tangents the
  // value is v0 + (v1 - v0)(3s^2 - 2s^3), s = (t - t0) / (t1 - t0), times 255.
  struct Sample {
    int pixel;
    int alpha;
  };
  for (const Sample& c : {
           Sample{0, 128},     // t = 0, the first key: 0.5
           Sample{51, 191},    // s = 0.498 on (0, 0.5)-(0.05, 1): 0.7485
           Sample{102, 255},   // just short of the crest at 0.05: 0.99998
           Sample{256, 61},    // t = 0.125, s = 0.75 on (0.05, 1)-(0.15, 0.1): 0.2406
           Sample{512, 204},   // t = 0.25, on the key 0.8
           Sample{700, 79},    // s = 0.918 on (0.25, 0.8)-(0.35, 0.3): 0.3095
           Sample{1536, 117},  // t = 0.75, on the key 0.46
           Sample{1900, 130},  // s = 0.555 on (0.85, 0.52)-(0.99, 0.5): 0.5083
           Sample{2047, 128},  // past the last key at 0.99: 0.5
       })
    EXPECT_EQ(alpha(c.pixel), c.alpha) << "pixel " << c.pixel;
  const std::uint8_t* p = &tex.pixels()[500 * 4];
  EXPECT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]);
  EXPECT_EQ(s.ripple->material->GetTexture("_GradTex"), s.ripple->gradTexture);
  EXPECT_TRUE(s.ripple->material->dontSave);
}

TEST(RippleEffect, DropletsStartOldAndTakeTheSlotsInTurn) {
  RippleScene s(RippleShader());
  for (const auto& d : s.ripple->droplets) EXPECT_EQ(d.time, 1000.0f);
  s.world.RunFrames(1);
  for (int i = 0; i < 4; ++i) {
    s.ripple->Emit({0.9f, 0.9f});
    s.world.RunFrames(1);  // each droplet one frame older than the next
  }
  EXPECT_EQ(s.ripple->dropCount, 4);
  const auto& d = s.ripple->droplets;
  EXPECT_NEAR(d[0].time, 1.0f / 60, 1e-5f) << "the fourth replaced the first";
  EXPECT_NEAR(d[1].time, 3.0f / 60, 1e-5f);
  EXPECT_NEAR(d[2].time, 2.0f / 60, 1e-5f);
  for (const auto& droplet : d) {
    EXPECT_GE(droplet.position.x, 0.0f);
    EXPECT_LE(droplet.position.x, 1.0f);
    EXPECT_GE(droplet.position.y, 0.0f);
    EXPECT_LE(droplet.position.y, 1.0f);
  }
  EXPECT_NE(d[0].position, d[1].position) << "the start is random, not the argument";
}

TEST(RippleEffect, APauseFreezesTheDroplets) {
  RippleScene s(RippleShader());
  s.world.RunFrames(1);
  s.ripple->Emit({0, 0});
  s.world.RunFrames(6);
  const float age = s.ripple->droplets[0].time;
  s.world.time().SetTimeScale(0);
  s.world.RunFrames(30);
  EXPECT_EQ(s.ripple->droplets[0].time, age);
  EXPECT_EQ(s.ripple->material->GetVector("_Drop1").z, age);
}

TEST(RippleEffect, ShaderParametersOnAPortraitScreen) {
  RippleScene s(RippleShader());
  s.world.screen() = {1080, 1920};  // aspect 0.5625
  s.world.RunFrames(1);
  s.ripple->Emit({0, 0});
  s.world.RunFrames(1);
  const Material& m = *s.ripple->material;
  const Vector4 p1 = m.GetVector("_Params1"), p2 = m.GetVector("_Params2");
  EXPECT_FLOAT_EQ(p1.x, 0.5625f);
  EXPECT_FLOAT_EQ(p1.y, 1.0f);
  EXPECT_FLOAT_EQ(p1.z, 0.8f);
  EXPECT_FLOAT_EQ(p1.w, 0.0f);
  EXPECT_FLOAT_EQ(p2.x, 1.0f);
  EXPECT_NEAR(p2.y, 1.777778f, 1e-5f);
  EXPECT_FLOAT_EQ(p2.z, 0.5f);
  EXPECT_FLOAT_EQ(p2.w, 0.7f);
  EXPECT_EQ(m.GetColor("_Reflection"), Color(0.5f, 0.5f, 0.5f, 1));
  const RippleEffect::Droplet& d = s.ripple->droplets[0];
  const Vector4 drop = m.GetVector("_Drop1");
  EXPECT_FLOAT_EQ(drop.x, d.position.x * 0.5625f);
  EXPECT_FLOAT_EQ(drop.y, d.position.y);
  EXPECT_FLOAT_EQ(drop.z, d.time);
  EXPECT_EQ(drop.w, 0.0f);
  EXPECT_EQ(m.GetVector("_Drop2").z, s.ripple->droplets[1].time);
  // Outside its range the wave speed is held in it, never divided by zero.
  s.ripple->waveSpeed = 0;
  s.world.RunFrames(1);
  EXPECT_FLOAT_EQ(m.GetVector("_Params1").z, 1.0f);
}

TEST(RippleEffect, BlitsThroughItsMaterialOnlyWhileARingIsOnTheScreen) {
  RippleScene s(RippleShader());
  s.world.RunFrames(2);
  const RenderStats& stats = RenderSystem::Of(s.world).stats();
  EXPECT_EQ(stats.blits, 0) << "no droplet yet: the camera draws straight to the screen";
  s.ripple->Emit({0, 0});
  s.world.RunFrames(1);
  EXPECT_EQ(stats.imageEffects, 1);
  EXPECT_EQ(stats.blits, 2) << "the effect's pass, then the picture to the screen";
  // On a 9:16 screen at speed 1.25 the ring leaves the far corner after about 1.9 s.
  s.world.RunFrames(100);
  EXPECT_EQ(stats.imageEffects, 1) << "the ring is still crossing the screen";
  s.world.RunFrames(40);
  EXPECT_EQ(stats.imageEffects, 0);
  EXPECT_EQ(stats.blits, 0);
}

TEST(RippleEffect, AMissingShaderSkipsTheEffect) {
  RippleScene s(Shader::Load("/nonexistent", "ripple"));
  s.world.RunFrames(2);
  s.ripple->Emit({0, 0});
  s.world.RunFrames(2);
  const RenderStats& stats = RenderSystem::Of(s.world).stats();
  EXPECT_EQ(stats.imageEffects, 0);
  // Set later, the shader takes effect on the next frame.
  s.ripple->shader = RippleShader();
  s.world.RunFrames(1);
  EXPECT_EQ(RenderSystem::Of(s.world).stats().imageEffects, 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
