#include "game/camera/camera_ratio_controller.h"

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/camera/mesh_generator.h"
#include "game/camera/tiled_sprite_renderer.h"
#include "tests/game/camera/camera_fixture.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing::CameraFixture;

/// A 10-unit rink: a 320 x 64 sprite at 32 pixels per unit.
std::shared_ptr<Sprite> RinkSprite() {
  return Sprite::FromTexture(std::make_shared<Texture>(320, 64), 32.0f);
}

struct Scene {
  explicit Scene(int w, int h, bool tiledRink = false) : f(w, h) {
    GameObject& rinkObject = f.world.CreateGameObject("Rink");
    // Both kinds are held as a SpriteRenderer, which is all the controller is given, so one fit
    // has to work for plain and tiled rinks.
    SpriteRenderer* renderer = tiledRink ? &rinkObject.AddComponent<TiledSpriteRenderer>()
                                         : &rinkObject.AddComponent<SpriteRenderer>();
    renderer->sprite = RinkSprite();
    background = &f.world.CreateGameObject("Background", &f.camera->gameObject());
    background->AddComponent<MeshFilter>();
    background->AddComponent<MeshRenderer>();
    generator = &background->AddComponent<MeshGenerator>();
    ratio = &f.world.CreateGameObject("Ratio").AddComponent<CameraRatioController>();
    ratio->rink = renderer;
    ratio->backgroundMeshGenerator = background;
  }
  CameraFixture f;
  GameObject* background = nullptr;
  MeshGenerator* generator = nullptr;
  CameraRatioController* ratio = nullptr;
};

struct ScreenCase {
  int w, h;
  float size;
};

class RatioFit : public ::testing::TestWithParam<ScreenCase> {};

// The size is half the view height: half the rink's width times h / w. For 768 x 1024 that is 5 x
// 1024 / 768 = 6.6667. Only the ratio counts, so 720 x 1280 gives the same size as 1080 x 1920.
TEST_P(RatioFit, TheViewIsExactlyTheRinkWide) {
  const ScreenCase c = GetParam();
  for (bool tiled : {false, true}) {
    Scene s(c.w, c.h, tiled);
    s.f.world.RunFrames(1);
    EXPECT_NEAR(s.f.vcam->lens.orthographicSize, c.size, 1e-4f);
    EXPECT_NEAR(s.f.camera->orthographicSize, c.size, 1e-4f) << "the brain copies the lens";
    EXPECT_NEAR(s.f.camera->visibleSize().x, 10.0f, 1e-4f);
    // The background spans the view: half sizes.
    EXPECT_NEAR(s.generator->height, c.size, 1e-4f);
    EXPECT_NEAR(s.generator->width, 5.0f, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RatioFit,
                         ::testing::Values(ScreenCase{1080, 1920, 8.888889f},   // 9:16
                                           ScreenCase{768, 1024, 6.666667f},    // 3:4
                                           ScreenCase{1080, 2520, 11.666667f},  // 9:21
                                           ScreenCase{720, 1280, 8.888889f}));

TEST(CameraRatioController, FitsOnceAndAgainOnlyWhenTheScreenChangesSize) {
  Scene s(1080, 1920);
  s.f.world.RunFrames(1);
  // Holding the pointer keeps the first mesh alive, so a later mesh cannot get its address and the
  // comparisons are reliable.
  const std::shared_ptr<Mesh> first = s.background->GetComponent<MeshFilter>()->mesh;
  s.f.world.RunFrames(5);
  EXPECT_EQ(s.background->GetComponent<MeshFilter>()->mesh, first) << "a steady screen builds nothing more";
  // A phone browser's bar goes away: the same width, a taller screen.
  s.f.world.screen() = {1080, 2340};
  s.f.world.RunFrames(1);
  // 5 x 2340 / 1080 = 10.8333: the taller screen shows more height while the width stays at 10.
  EXPECT_NEAR(s.f.vcam->lens.orthographicSize, 10.833333f, 1e-4f);
  EXPECT_NEAR(s.f.camera->visibleSize().x, 10.0f, 1e-4f);
  EXPECT_NE(s.background->GetComponent<MeshFilter>()->mesh, first);
  EXPECT_NEAR(s.generator->height, 10.833333f, 1e-4f);
  // Minimised: nothing to fit; the last fit stays.
  s.f.world.screen() = {0, 0};
  s.f.world.RunFrames(1);
  EXPECT_NEAR(s.f.vcam->lens.orthographicSize, 10.833333f, 1e-4f);
}

TEST(CameraRatioController, RetriesWithoutAFramingCameraOrAScreen) {
  Scene s(1080, 1920);
  s.f.vcam->body = CameraBody::DoNothing;
  s.f.world.RunFrames(2);
  // The controller's vcam stays empty until a fit is possible, and the lens keeps the fixture's 8.
  // An empty screen, tried next, holds it back in the same way even though the framing body is
  // there again.
  EXPECT_FALSE(s.ratio->vcam);
  EXPECT_FLOAT_EQ(s.f.vcam->lens.orthographicSize, 8.0f);
  s.f.vcam->body = CameraBody::FramingTransposer;
  s.f.world.screen() = {0, 0};  // a minimised window
  s.f.world.RunFrames(2);
  EXPECT_FALSE(s.ratio->vcam);
  EXPECT_FLOAT_EQ(s.f.vcam->lens.orthographicSize, 8.0f);
  s.f.world.screen() = {1080, 1920};
  s.f.world.RunFrames(1);
  EXPECT_EQ(s.ratio->vcam.Get(), s.f.vcam);
  EXPECT_NEAR(s.f.vcam->lens.orthographicSize, 8.888889f, 1e-4f);
}

TEST(CameraRatioController, WithoutAGeneratorTheSizeIsSetAllTheSame) {
  Scene bare(1080, 2520);
  bare.ratio->backgroundMeshGenerator = nullptr;
  bare.f.world.RunFrames(1);
  EXPECT_NEAR(bare.f.vcam->lens.orthographicSize, 11.666667f, 1e-4f);
  // The generator component is still on the object, but without the controller's call it builds no
  // mesh.
  EXPECT_FALSE(bare.background->GetComponent<MeshFilter>()->mesh);
}

TEST(CameraRatioController, WithoutARinkTheConfiguredSizeStays) {
  Scene s(1080, 1920);
  // Only the fit needs the rink; the mesh is still built, from the configured size of 8.
  s.ratio->rink = nullptr;
  s.f.world.RunFrames(1);
  EXPECT_FLOAT_EQ(s.f.vcam->lens.orthographicSize, 8.0f);
  EXPECT_NEAR(s.generator->height, 8.0f, 1e-5f) << "the background still fills the view";
}

TEST(MeshGenerator, SixVerticesColouredTopMiddleBottom) {
  Scene s(1080, 1920);
  s.generator->color1 = {1, 0, 0, 1};
  s.generator->color2 = {0, 1, 0, 1};
  s.generator->color3 = {0, 0, 1, 0.5f};
  auto mat = std::make_shared<Material>();
  // Set before the first frame, because that frame builds the mesh and hands the material to the
  // renderer.
  s.generator->mat = mat;
  s.f.world.RunFrames(1);
  const Mesh& mesh = *s.background->GetComponent<MeshFilter>()->mesh;
  ASSERT_EQ(mesh.vertexCount(), 6);
  const float w = 5.0f, h = s.generator->height;
  // Up the left side, then down the right: 0 to 2 are bottom, middle and top left, 3 to 5 top,
  // middle and bottom right. The middle row gives the second colour vertices of its own.
  const Vector3 expected[6] = {{-w, -h, 0}, {-w, 0, 0}, {-w, h, 0}, {w, h, 0}, {w, 0, 0}, {w, -h, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(mesh.vertices()[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(mesh.vertices()[i].y, expected[i].y, 1e-5f) << i;
    EXPECT_EQ(mesh.vertices()[i].z, 0.0f);
  }
  // The first two triangles fill the lower half (0, 1, 4, 5) and the last two the upper half (1,
  // 2, 3, 4). All four run clockwise with y up; a changed order could turn one of them over.
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 4, 5, 0, 1, 4, 1, 2, 3, 1, 3, 4}));
  const Color top{1, 0, 0, 1}, mid{0, 1, 0, 1}, bottom{0, 0, 1, 0.5f};
  // Follows the vertex order, so the left and right ends of a row share a colour: 0 and 5 bottom,
  // 1 and 4 middle, 2 and 3 top.
  EXPECT_EQ(mesh.colors(), (std::vector<Color>{bottom, mid, top, top, mid, bottom}));
  EXPECT_EQ(s.background->GetComponent<MeshRenderer>()->material, mat);
  EXPECT_TRUE(mesh.IsValid());
}

TEST(MeshGenerator, EachBuildReplacesTheMeshAndFollowsTheCamera) {
  CameraFixture f(1080, 1920);
  GameObject& bg = f.world.CreateGameObject("Background");
  auto& generator = bg.AddComponent<MeshGenerator>();  // renderer and filter are added when missing
  f.world.RunFrames(1);
  EXPECT_EQ(generator.width, 1.0f) << "nothing is built by itself";
  generator.CreateBackgroundMesh();
  const std::shared_ptr<Mesh> first = bg.GetComponent<MeshFilter>()->mesh;
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(generator.height, 8.0f);
  // Half the height times the aspect: 8 x 1080 / 1920 = 4.5.
  EXPECT_FLOAT_EQ(generator.width, 4.5f);
  // No frame runs after this change, so the new size has to reach the mesh without waiting for the
  // brain's copy. Vertex 3, the top right corner, then lies at 4 x 1080 / 1920 = 2.25.
  f.vcam->lens.orthographicSize = 4;
  generator.CreateBackgroundMesh();
  EXPECT_NE(bg.GetComponent<MeshFilter>()->mesh, first);
  EXPECT_FLOAT_EQ(generator.height, 4.0f);
  EXPECT_FLOAT_EQ(bg.GetComponent<MeshFilter>()->mesh->vertices()[3].x, 2.25f);
  // All three colours equal: one flat colour.
  generator.color1 = generator.color2 = generator.color3 = {0.2f, 0.3f, 0.4f, 1};
  generator.CreateBackgroundMesh();
  for (const Color& c : bg.GetComponent<MeshFilter>()->mesh->colors()) EXPECT_EQ(c, generator.color1);
}

TEST(MeshGenerator, NoCameraBuildsNothing) {
  World world;
  auto& generator = world.CreateGameObject("Background").AddComponent<MeshGenerator>();
  generator.CreateBackgroundMesh();
  EXPECT_EQ(generator.height, 1.0f);
  // Without a camera the call changes nothing at all: the size keeps its default and not even the
  // missing filter is added.
  EXPECT_EQ(generator.GetComponent<MeshFilter>(), nullptr);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
