// Renders a small scene with a real GL context (SDL's offscreen driver or
// Xvfb) and checks pixels of the screenshot at known places.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/app/desktop.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/gl_draw_counter.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

class Label : public Behaviour {
 public:
  void OnOverlay() override {
    Overlay::Label(world(), {0, 0, 90, 16}, "HI", {16, {0, 0, 0, 1}, TextAnchor::UpperLeft});
  }
};

Color PixelAt(const std::shared_ptr<Texture>& shot, int x, int yFromTop) {
  return shot->GetPixel(x, shot->height() - 1 - yFromTop);
}

// A hidden 90x160 window that renders three frames and saves the last to `path`.
DesktopOptions ShotOf90x160(const std::string& path) {
  DesktopOptions options;
  options.width = 90;
  options.height = 160;
  options.hidden = true;
  options.frames = 3;
  options.screenshotPath = path;
  return options;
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

  ASSERT_EQ(RunDesktop(world, ShotOf90x160(path)), 0);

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

/// Where light columns start along row `yFromTop`, to a fraction of a pixel:
/// a pixel half covered by the light side reads half light.
std::vector<float> RisingEdges(const std::shared_ptr<Texture>& shot, int yFromTop) {
  std::vector<float> edges;
  for (int x = 1; x < shot->width(); ++x) {
    const float before = PixelAt(shot, x - 1, yFromTop).r, v = PixelAt(shot, x, yFromTop).r;
    if (before > 0.02f || v <= 0.02f) continue;
    edges.push_back(v >= 0.98f ? static_cast<float>(x) : static_cast<float>(x) + 1 - v);
  }
  return edges;
}

TEST(RenderGl, PixelArtTexelsAreEvenlySizedWhenTheScreenIsNoWholeMultiple) {
  const std::string path = (std::filesystem::temp_directory_path() / "updraft_render_gl_pixel_art.png").string();
  std::remove(path.c_str());
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 8;  // 9 x 16 units on the 90 x 160 game area
  // 64 texels across 90 pixels: 1.40625 pixels a texel, as a 320-texel view on 450 pixels.
  camera.pixelArtPixelsPerUnit = 64.0f / 9.0f;
  // Columns two texels dark, two light, across the whole view.
  std::vector<std::uint8_t> stripes(64 * 4 * 4, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x)
      if ((x / 2) % 2 == 0)
        for (int c = 0; c < 3; ++c) stripes[(static_cast<std::size_t>(y) * 64 + x) * 4 + c] = 0;
  auto texture = std::make_shared<Texture>(64, 4, stripes);
  GameObject& band = world.CreateGameObject("Stripes");
  band.AddComponent<SpriteRenderer>().sprite = Sprite::FromTexture(texture, camera.pixelArtPixelsPerUnit);

  ASSERT_EQ(RunDesktop(world, ShotOf90x160(path)), 0);
  auto shot = Texture::LoadPng(path);
  ASSERT_TRUE(shot);

  // Drawn straight at 90 pixels, the four-texel period would come out 5 or 6
  // pixels wide by turns; through the stage every period is 5.625 pixels.
  const std::vector<float> edges = RisingEdges(shot, 80);
  ASSERT_GE(edges.size(), 14u);
  for (std::size_t i = 1; i < edges.size(); ++i)
    EXPECT_NEAR(edges[i] - edges[i - 1], 4 * 1.40625f, 0.15f) << "edge " << i << " at " << edges[i];
  std::remove(path.c_str());
}

TEST(RenderGl, PixelArtAtAWholeScaleIsCopiedTexelByTexelWhateverTheHeight) {
  const std::string path = (std::filesystem::temp_directory_path() / "updraft_render_gl_whole_scale.png").string();
  std::remove(path.c_str());
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  // 45 texels across 90 pixels: two pixels a texel, on a game area 161
  // pixels tall, which holds 80.5 texel rows.
  camera.orthographicSize = 8.05f;
  camera.pixelArtPixelsPerUnit = 5;
  // A checkerboard of single texels over the whole picture (45 x 81).
  constexpr int kW = 45, kH = 81;
  std::vector<std::uint8_t> board(static_cast<std::size_t>(kW) * kH * 4, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if ((x + y) % 2 == 0)
        for (int c = 0; c < 3; ++c) board[(static_cast<std::size_t>(y) * kW + x) * 4 + c] = 0;
  auto texture = std::make_shared<Texture>(kW, kH, board);
  GameObject& sprite = world.CreateGameObject("Board");
  sprite.AddComponent<SpriteRenderer>().sprite = Sprite::FromTexture(texture, camera.pixelArtPixelsPerUnit);

  DesktopOptions options = ShotOf90x160(path);
  options.height = 161;
  ASSERT_EQ(RunDesktop(world, options), 0);
  auto shot = Texture::LoadPng(path);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->height(), 161);

  // Every pixel is wholly dark or light, in squares of exactly 2 x 2 from
  // the bottom left; the top row is half of the last texel row.
  int blended = 0, wrong = 0;
  for (int yUp = 0; yUp < 161; ++yUp)
    for (int x = 0; x < 90; ++x) {
      const float v = shot->GetPixel(x, yUp).r;
      if (v > 0.02f && v < 0.98f) ++blended;
      const bool dark = (x / 2 + yUp / 2) % 2 == 0;
      if ((v < 0.5f) != dark) ++wrong;
    }
  EXPECT_EQ(blended, 0);
  EXPECT_EQ(wrong, 0);
  std::remove(path.c_str());
}

// Compares, frame by frame, the draws GL received with what the render
// system says it issued (the figure the draw-call budget was once read from).
class DrawCountCheck : public System {
 public:
  int order() const override { return -1000; }
  void EarlyFrame(World& world) override {
    gl_count::Install();
    const long now = gl_count::Current().draws;
    if (started_) pairs.emplace_back(now - last_, world.GetSystem<RenderSystem>()->stats().drawCalls);
    started_ = true;
    last_ = now;
  }
  std::vector<std::pair<long, long>> pairs;  // (GL's count, the render system's) per frame

 private:
  long last_ = 0;
  bool started_ = false;
};

TEST(RenderGl, TheRenderSystemsDrawCountIsWhatGlReceives) {
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  Camera& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 8;
  camera.pixelArtPixelsPerUnit = 5;  // the world drawn at art size, then enlarged: one more draw
  GameObject& bg = world.CreateGameObject("Background");
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-4.5f, -8, 0}, {-4.5f, 8, 0}, {4.5f, 8, 0}, {4.5f, -8, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->SetColors({{0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  bg.AddComponent<MeshFilter>().mesh = mesh;
  bg.AddComponent<MeshRenderer>().material = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
  auto white = std::make_shared<Texture>(4, 4, std::vector<std::uint8_t>(64, 255));
  for (int i = 0; i < 3; ++i) {
    GameObject& s = world.CreateGameObject("Sprite");
    s.transform().SetPosition({static_cast<float>(i) - 1, 0, 0});
    s.AddComponent<SpriteRenderer>().sprite = Sprite::FromTexture(white, 2);
  }
  world.CreateGameObject("Label").AddComponent<Label>();
  auto& check = world.AddSystem<DrawCountCheck>();

  DesktopOptions options = ShotOf90x160("");
  options.frames = 6;
  ASSERT_EQ(RunDesktop(world, options), 0);
  ASSERT_EQ(check.pairs.size(), 5u);
  for (const auto& [gl, own] : check.pairs) {
    EXPECT_GT(gl, 0);
    EXPECT_EQ(gl, own);
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::string Crc32Be(const std::string& typeAndData) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : typeAndData) {
    crc ^= c;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  return {static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8), static_cast<char>(crc)};
}

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// An icon file that claims 16000 x 16000 pixels (a gigabyte of RGBA): a GIF
// of 35 bytes named icon.png, and a well-formed PNG header with nothing after.
std::vector<std::pair<const char*, std::string>> HostileIcons() {
  std::string gif = "GIF89a";
  gif += std::string("\x80\x3e\x80\x3e\x00\x00\x00", 7);  // 16000 x 16000, no colour table
  gif += std::string(",\0\0\0\0\x80\x3e\x80\x3e\0\x02\x02\x44\x01\0;", 17);
  gif.resize(35, '\0');
  const std::string ihdr = "IHDR" + Be32(16000) + Be32(16000) + std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + ihdr + Crc32Be(ihdr);
  png += Be32(0) + "IEND" + Crc32Be("IEND");
  return {{"a GIF named icon.png", gif}, {"a 16000 x 16000 PNG", png}};
}

TEST(RenderGl, AnIconThatClaimsGigabytesIsRefusedBeforeAnyPixelAndTheWindowOpens) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  for (const auto& [what, bytes] : HostileIcons()) {
    const std::string icon = dir + "/updraft_hostile_icon.png";
    {
      std::FILE* f = std::fopen(icon.c_str(), "wb");
      ASSERT_TRUE(f);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    World world;
    world.CreateGameObject("Main Camera").AddComponent<Camera>();
    DesktopOptions options = ShotOf90x160(dir + "/updraft_hostile_icon_shot.png");
    options.iconPath = icon;
    ScopedLogCapture log;
    EXPECT_EQ(RunDesktop(world, options), 0) << what;
    bool refused = false;
    for (const auto& line : log.lines()) refused |= line.text.find("window icon not set") != std::string::npos;
    EXPECT_TRUE(refused) << what;
    std::remove(icon.c_str());
    std::remove(options.screenshotPath.c_str());
  }
}

TEST(RenderGl, TheShippedIconIsSetWithoutAWord) {
  World world;
  world.CreateGameObject("Main Camera").AddComponent<Camera>();
  DesktopOptions options =
      ShotOf90x160((std::filesystem::temp_directory_path() / "updraft_shipped_icon_shot.png").string());
  options.iconPath = std::string(UPDRAFT_SOURCE_DIR) + "/assets/icon.png";
  ScopedLogCapture log;
  EXPECT_EQ(RunDesktop(world, options), 0);
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("icon"), std::string::npos) << line.text;
  std::remove(options.screenshotPath.c_str());
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
