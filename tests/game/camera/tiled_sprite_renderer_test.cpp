#include "game/camera/tiled_sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using Band = TiledSpriteRenderer::Band;

// A drawn quad: its corners' extent in world units and its texture coordinates.
struct Quad {
  float x0, y0, x1, y1, u0, v0, u1, v1;
};

struct TiledScene {
  TiledScene() {
    world.screen() = {720, 1280};
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 8;
    // 4 x 10 texels at one texel a unit: a tile is 4 wide and 10 tall.
    texture = std::make_shared<Texture>(4, 10);
    renderer = &world.CreateGameObject("Layer").AddComponent<TiledSpriteRenderer>();
    renderer->sprite = Sprite::FromTexture(texture, 1.0f);
  }

  // The world quads of the last frame, each as its corners' extent and uvs.
  std::vector<Quad> Quads() {
    const DrawList& list = RenderSystem::Of(world).worldList();
    std::vector<Quad> out;
    for (std::size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
      Quad q{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f};
      for (std::size_t k = i; k < i + 4; ++k) {
        const Vertex& v = list.vertices[k];
        q.x0 = std::min(q.x0, v.position.x), q.x1 = std::max(q.x1, v.position.x);
        q.y0 = std::min(q.y0, v.position.y), q.y1 = std::max(q.y1, v.position.y);
        q.u0 = std::min(q.u0, v.uv.x), q.u1 = std::max(q.u1, v.uv.x);
        q.v0 = std::min(q.v0, v.uv.y), q.v1 = std::max(q.v1, v.uv.y);
      }
      out.push_back(q);
    }
    return out;
  }

  World world;
  Camera* camera = nullptr;
  std::shared_ptr<Texture> texture;
  TiledSpriteRenderer* renderer = nullptr;
};

TEST(TiledSpriteRenderer, DrawsOnlyTheBandsThatHoldVisibleTexels) {
  TiledScene s;
  // Rows 1 and 3 (one transparent row between: one band), row 8 (a gap of
  // four rows: a band of its own); a faint texel counts as visible.
  s.texture->SetPixel(1, 1, {1, 1, 1, 1});
  s.texture->SetPixel(2, 1, {1, 0, 0, 1});
  s.texture->SetPixel(0, 3, {0, 1, 0, 0.1f});
  s.texture->SetPixel(3, 8, {0, 0, 1, 1});
  EXPECT_EQ(s.renderer->bands(), (std::vector<Band>{{1, 4, 0, 3}, {8, 9, 3, 4}}));

  s.world.RunFrames(1);
  // The view spans y -8 to 8; the tiles (pivot in the middle) start at -5,
  // so three are in view, each drawn as its two bands.
  const std::vector<Quad> quads = s.Quads();
  ASSERT_EQ(quads.size(), 6u);
  const auto at = [&](float y0) {
    return std::find_if(quads.begin(), quads.end(), [&](const Quad& q) { return std::abs(q.y0 - y0) < 1e-4f; });
  };
  for (const float tile : {-15.0f, -5.0f, 5.0f}) {
    const auto low = at(tile + 1), high = at(tile + 8);
    ASSERT_NE(low, quads.end()) << "tile at " << tile;
    ASSERT_NE(high, quads.end()) << "tile at " << tile;
    EXPECT_NEAR(low->y1, tile + 4, 1e-4f);
    EXPECT_NEAR(low->x0, -2, 1e-4f);
    EXPECT_NEAR(low->x1, 1, 1e-4f);
    EXPECT_NEAR(low->v0, 0.1f, 1e-5f);
    EXPECT_NEAR(low->v1, 0.4f, 1e-5f);
    EXPECT_NEAR(low->u1, 0.75f, 1e-5f);
    EXPECT_NEAR(high->y1, tile + 9, 1e-4f);
    EXPECT_NEAR(high->x0, 1, 1e-4f);
    EXPECT_NEAR(high->x1, 2, 1e-4f);
    EXPECT_NEAR(high->u0, 0.75f, 1e-5f);
    EXPECT_NEAR(high->v1, 0.9f, 1e-5f);
  }
}

TEST(TiledSpriteRenderer, AnOpaqueSpriteIsOneQuadATileAndAnEmptyOneNone) {
  TiledScene s;
  s.world.RunFrames(1);
  EXPECT_TRUE(s.Quads().empty()) << "a wholly transparent sprite drew quads";

  // Pixels changed after the first frame are seen (the texture's version).
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 4; ++x) s.texture->SetPixel(x, y, {1, 1, 1, 1});
  s.world.RunFrames(1);
  const std::vector<Quad> quads = s.Quads();
  ASSERT_EQ(quads.size(), 3u);
  for (const Quad& q : quads) {
    EXPECT_NEAR(q.y1 - q.y0, 10, 1e-4f);
    EXPECT_NEAR(q.x1 - q.x0, 4, 1e-4f);
    EXPECT_NEAR(q.v1 - q.v0, 1, 1e-5f);
  }
}

TEST(TiledSpriteRenderer, AFlippedSpriteIsDrawnWhole) {
  TiledScene s;
  s.texture->SetPixel(0, 0, {1, 1, 1, 1});
  s.renderer->flipY = true;
  s.world.RunFrames(1);
  const std::vector<Quad> quads = s.Quads();
  ASSERT_EQ(quads.size(), 3u);
  for (const Quad& q : quads) EXPECT_NEAR(q.y1 - q.y0, 10, 1e-4f);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
