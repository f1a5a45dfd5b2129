#include "engine/render/texture_atlas.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Red grows with x, green with y, and blue flips between neighbours, so a shifted or mirrored copy
// differs from its source. In a 5 x 3 image, pixel (4, 2) is (0.8, 0.667, 0).
std::shared_ptr<Texture> Checker(int w, int h) {
  auto t = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color(x / float(w), y / float(h), (x + y) % 2, 1));
  return t;
}

TEST(TextureAtlas, CopiesImagesOnceWithTheirEdgesRepeatedAround) {
  TextureAtlas atlas(64, 64);
  auto a = Checker(5, 3);
  auto region = atlas.Place(*a);
  ASSERT_TRUE(region);
  EXPECT_EQ(atlas.Place(*a), region) << "the same texture keeps its place";
  const Texture& t = *atlas.texture();
  const int x0 = static_cast<int>(region->x), y0 = static_cast<int>(region->y);
  EXPECT_EQ(region->z, 5);
  EXPECT_EQ(region->w, 3);
  for (int y = -1; y <= 3; ++y)
    for (int x = -1; x <= 5; ++x) {
      // The loops go one texel past the image on each side. Clamping maps such a texel to the
      // nearest edge pixel: (-1, 3) must equal source pixel (0, 2).
      const Color want = a->GetPixel(std::clamp(x, 0, 4), std::clamp(y, 0, 2));
      const Color got = t.GetPixel(x0 + x, y0 + y);
      EXPECT_EQ(got.ToVector4(), want.ToVector4()) << x << "," << y;
    }
  auto b = Checker(5, 3);
  auto other = atlas.Place(*b);
  ASSERT_TRUE(other);
  // The 2 is one border texel for each region. With the first at x0 and 5 wide, its right border
  // is x0 + 5, the next left border x0 + 6, so the next image starts at x0 + 7 or later.
  EXPECT_GE(other->x, region->x + region->z + 2) << "regions do not overlap, borders included";
}

TEST(TextureAtlas, AlphaOnlyImagesBecomeWhiteWithTheirAlphaAndWhiteIsWhite) {
  TextureAtlas atlas(32, 32);
  auto glyphs = std::make_shared<Texture>(2, 1);
  glyphs->alphaOnly = true;
  glyphs->SetPixel(0, 0, Color(0.2f, 0.2f, 0.2f, 0.2f));
  glyphs->SetPixel(1, 0, Color(1, 1, 1, 1));
  auto region = atlas.Place(*glyphs);
  ASSERT_TRUE(region);
  const Color first = atlas.texture()->GetPixel(static_cast<int>(region->x), static_cast<int>(region->y));
  EXPECT_FLOAT_EQ(first.r, 1);
  // The tolerance is one step of an 8-bit channel.
  EXPECT_NEAR(first.a, 0.2f, 1.0f / 255);
  const Vector2 white = atlas.whiteUV();
  const Color w = atlas.texture()->GetPixel(static_cast<int>(white.x * 32), static_cast<int>(white.y * 32));
  EXPECT_EQ(w.ToVector4(), Vector4(1, 1, 1, 1));
}

TEST(TextureAtlas, RefusesWhatDoesNotFit) {
  TextureAtlas atlas(16, 16);
  auto big = Checker(20, 2);
  EXPECT_FALSE(atlas.Place(*big));
  EXPECT_FALSE(atlas.Place(*big)) << "and keeps refusing it";
  Texture empty(0, 0);
  EXPECT_FALSE(atlas.Place(empty));
  int placed = 0;
  std::vector<std::shared_ptr<Texture>> small;
  for (int i = 0; i < 20; ++i) {
    // Keeping the textures in the vector holds them alive, so each is a distinct object and none
    // can reuse the address of an earlier one.
    small.push_back(Checker(4, 4));
    placed += atlas.Place(*small.back()).has_value();
  }
  EXPECT_GT(placed, 0);
  // Even without borders, 16 x 16 texels hold at most 16 images of 4 x 4, so 20 can never all be
  // placed.
  EXPECT_LT(placed, 20) << "a full atlas says so instead of overwriting";
}

TEST(TextureAtlas, SpritesPlainColourAndTextOfTheAtlasDrawInOneBatchPerList) {
  World world;
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>().orthographicSize = 8;
  TextureAtlas& atlas = TextureAtlas::Shared();
  std::vector<std::shared_ptr<Texture>> images = {Checker(8, 8), Checker(6, 4)};
  for (int i = 0; i < 6; ++i) {
    auto& texture = images[static_cast<std::size_t>(i % 2)];
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = atlas.texture();
    // Six sprites share two images, so later calls get back the region of the first one.
    sprite->rect = *atlas.Place(*texture);
    GameObject& o = world.CreateGameObject("Sprite");
    o.transform().SetPosition({i - 3.0f, 0, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.sortingOrder = i;  // alternating images in draw order
  }
  RenderSystem& render = RenderSystem::Of(world);
  WorldQuad plain;
  ScreenQuad panel;
  panel.rect = {10, 10, 100, 50};
  world.RunFrames(1);
  render.DrawQuad(plain);
  render.DrawScreenQuad(panel);
  render.DrawText({0, 0, 200, 40}, "SCORE 12", TextStyle{});
  // The panel is drawn again after the text, so the order is plain, text, plain. A separate
  // texture for text would split this list into three batches.
  render.DrawScreenQuad(panel);
  world.RunFrames(1);
  ASSERT_EQ(render.worldList().batches.size(), 1u);
  EXPECT_EQ(render.worldList().batches[0].texture, atlas.texture().get());
  ASSERT_EQ(render.screenList().batches.size(), 1u);
  EXPECT_EQ(render.screenList().batches[0].texture, atlas.texture().get());
  // One batch for the world list plus one for the screen list.
  EXPECT_EQ(render.stats().drawCalls, 2);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
