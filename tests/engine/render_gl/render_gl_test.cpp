// Renders a small scene with a real GL context (SDL's offscreen driver or
// Xvfb) and checks pixels of the screenshot at known places.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/app/desktop.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {
namespace {

class Label : public Behaviour {
 public:
  void OnOverlay() override {
    Overlay::Label(world(), {0, 0, 90, 16}, "HI", {16, {0, 0, 0, 1}, TextAnchor::UpperLeft});
  }
};

Color PixelAt(const std::shared_ptr<Texture>& shot, int x, int yFromTop) {
  return shot->GetPixel(x, shot->height() - 1 - yFromTop);
}

void ExpectNear(const Color& got, const Color& want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.06) << where;
  EXPECT_NEAR(got.g, want.g, 0.06) << where;
  EXPECT_NEAR(got.b, want.b, 0.06) << where;
}

TEST(RenderGl, SceneWithGradientSpritesAndTextLandsInTheScreenshot) {
  const std::string path = (std::filesystem::temp_directory_path() / "updraft_render_gl_test.png").string();
  std::remove(path.c_str());
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 8;  // 90 x 160 px game area: 9 x 16 units, 10 px per unit

  // Gradient: blue at the bottom, green in the middle, red at the top.
  GameObject& bg = world.CreateGameObject("Background");
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-4.5f, -8, 0}, {-4.5f, 0, 0}, {-4.5f, 8, 0}, {4.5f, 8, 0}, {4.5f, 0, 0}, {4.5f, -8, 0}});
  mesh->SetTriangles({0, 4, 5, 0, 1, 4, 1, 2, 3, 1, 3, 4});
  const Color top{1, 0, 0}, middle{0, 1, 0}, bottom{0, 0, 1};
  mesh->SetColors({bottom, middle, top, top, middle, bottom});
  bg.AddComponent<MeshFilter>().mesh = mesh;
  bg.AddComponent<MeshRenderer>().material = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
  bg.GetComponent<MeshRenderer>()->sortingOrder = -10;

  // Two white 2 x 2 unit sprites, one tinted yellow.
  auto white = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(64, 255));
  auto sprite = Sprite::FromTexture(white, 2);
  GameObject& a = world.CreateGameObject("A");
  a.transform().SetPosition({-2, -4, 0});
  a.AddComponent<SpriteRenderer>().sprite = sprite;
  GameObject& b = world.CreateGameObject("B");
  b.transform().SetPosition({2, 4, 0});
  auto& rb = b.AddComponent<SpriteRenderer>();
  rb.sprite = sprite;
  rb.color = {1, 1, 0, 1};

  world.CreateGameObject("Label").AddComponent<Label>();

  DesktopOptions options;
  options.width = 90;
  options.height = 160;
  options.hidden = true;
  options.frames = 3;
  options.screenshotPath = path;
  ASSERT_EQ(RunDesktop(world, options), 0);

  auto shot = Texture::LoadPng(path);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 90);
  ASSERT_EQ(shot->height(), 160);
  // Sprite A covers x 15..35, y (from top) 110..130; sprite B x 55..75, y 30..50.
  ExpectNear(PixelAt(shot, 25, 120), {1, 1, 1}, "sprite A");
  ExpectNear(PixelAt(shot, 65, 40), {1, 1, 0}, "sprite B");
  // The gradient at its edges and middle, away from the sprites.
  ExpectNear(PixelAt(shot, 80, 1), top, "top edge");
  ExpectNear(PixelAt(shot, 5, 80), middle, "middle line");
  ExpectNear(PixelAt(shot, 80, 158), bottom, "bottom edge");
  const Color quarter = PixelAt(shot, 80, 120);  // halfway between middle and bottom
  EXPECT_NEAR(quarter.g, 0.5, 0.08);
  EXPECT_NEAR(quarter.b, 0.5, 0.08);
  // "HI" at scale 2: the H's left stem fills x 0..1 from the top row down; its gap at x 2 does not.
  ExpectNear(PixelAt(shot, 0, 2), {0, 0, 0}, "H stem");
  EXPECT_GT(PixelAt(shot, 3, 2).r, 0.5) << "between the H's stems the background shows";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace updraft
