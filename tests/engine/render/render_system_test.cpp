#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/sprite_renderer.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

class RenderFixture : public ::testing::Test {
 protected:
  // The camera shows 16 units of height and 16 * 720 / 1280 = 9 of width, so the view reaches 8 up
  // and 4.5 sideways from the centre. The shared sprite is 32 pixels at 32 per unit, which makes
  // it one unit square.
  RenderFixture() {
    world.screen() = {720, 1280};
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 8;
    texture = std::make_shared<Texture>(32, 32);
    sprite = Sprite::FromTexture(texture, 32);
  }

  // Passing no sprite uses the fixture's shared one, and so the same texture, which lets such
  // renderers fall into one batch.
  SpriteRenderer& AddSprite(Vector3 at, std::shared_ptr<const Sprite> s = nullptr) {
    GameObject& o = world.CreateGameObject("Sprite");
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = s ? s : sprite;
    return r;
  }

  RenderSystem& render() { return RenderSystem::Of(world); }

  World world;
  Camera* camera = nullptr;
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
};

TEST_F(RenderFixture, TwoHundredSpritesSharingATextureTakeOneDrawCall) {
  // The integer division i / 10 gives 20 rows of 10. They span x from -4.5 to 4.5 and y from -5 to
  // 4.5, so no sprite is culled and all 200 must be counted.
  for (int i = 0; i < 200; ++i) AddSprite({(i % 10) - 4.5f, (i / 10) * 0.5f - 5.0f, 0}).sortingOrder = i % 3;
  world.RunFrames(1);
  EXPECT_EQ(render().stats().renderersDrawn, 200);
  EXPECT_EQ(render().stats().worldQuads, 200);
  // Sorting orders interleave but the texture and material never change.
  EXPECT_EQ(render().stats().drawCalls, 1);
  EXPECT_EQ(render().worldList().indices.size(), 200u * 6u);
}

TEST_F(RenderFixture, AlternatingTexturesBreakBatchesAndSortingGroupsThem) {
  auto other = Sprite::FromTexture(std::make_shared<Texture>(8, 8), 8);
  for (int i = 0; i < 10; ++i) {
    SpriteRenderer& r = AddSprite({0, 0, 0}, i % 2 ? other : sprite);
    // Each sorting order is different, so the draw order is fixed and the texture changes at every
    // sprite. Merging across a change would draw them in the wrong order, hence ten calls.
    r.sortingOrder = i;  // forces alternation
  }
  world.RunFrames(1);
  EXPECT_EQ(render().stats().drawCalls, 10);
  // Same textures grouped by sorting order: two runs.
  for (const auto& o : world.objects())
    if (auto* r = o->GetComponent<SpriteRenderer>()) r->sortingOrder = r->sprite == other ? 1 : 0;
  // The regrouping only shows after another frame, since the counts are taken while drawing.
  world.RunFrames(1);
  EXPECT_EQ(render().stats().drawCalls, 2);
}

TEST_F(RenderFixture, SpritesOutsideTheViewAreCulled) {
  AddSprite({0, 0, 0});
  AddSprite({0, 30, 0});   // above the 16-unit-high view
  AddSprite({4.9f, 0, 0}); // half width is 4.5; its left edge is inside
  world.RunFrames(1);
  // The sprite at x = 4.9 starts at 4.4, inside the edge at 4.5, so touching the view is enough to
  // be drawn. A test on the centre alone would have culled it.
  EXPECT_EQ(render().stats().renderersDrawn, 2);
  EXPECT_EQ(render().stats().renderersCulled, 1);
}

TEST_F(RenderFixture, DrawOrderIsLayerThenOrderThenFartherFirst) {
  // Each sprite gets a texture of its own so that none can be merged, and the order of the batches
  // then shows the draw order.
  auto a = Sprite::FromTexture(std::make_shared<Texture>(1, 1), 1);
  auto b = Sprite::FromTexture(std::make_shared<Texture>(1, 1), 1);
  auto c = Sprite::FromTexture(std::make_shared<Texture>(1, 1), 1);
  SpriteRenderer& top = AddSprite({0, 0, 0}, a);
  top.sortingLayer = 1;
  // Both stay on the default layer and order, so only z can decide between them. The one at z = 5
  // is farther and must be drawn before the one at z = -1, although it was created later.
  SpriteRenderer& near = AddSprite({0, 0, -1}, b);
  SpriteRenderer& far = AddSprite({0, 0, 5}, c);
  (void)near;
  (void)far;
  world.RunFrames(1);
  const auto& batches = render().worldList().batches;
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].texture, c->texture.get());
  EXPECT_EQ(batches[1].texture, b->texture.get());
  EXPECT_EQ(batches[2].texture, a->texture.get());
}

TEST_F(RenderFixture, OnlyActiveAndEnabledRenderersDrawAndTheyComeBack) {
  GameObject& parent = world.CreateGameObject("Parent");
  SpriteRenderer& r = AddSprite({0, 0, 0});
  r.transform().SetParent(&parent.transform());
  // One change and the number of renderers expected after it. The changes build on each other, so
  // each row starts from the state the previous one left. Destruction has to come last, because
  // the renderer and the parent the other rows refer to are gone after it.
  struct Step {
    const char* name;
    std::function<void()> apply;
    int drawn;
  } steps[] = {
      {"visible", [] {}, 1},
      {"renderer disabled", [&] { r.SetEnabled(false); }, 0},
      {"renderer enabled", [&] { r.SetEnabled(true); }, 1},
      {"parent inactive", [&] { parent.SetActive(false); }, 0},
      {"parent active", [&] { parent.SetActive(true); }, 1},
      {"destroyed", [&] { world.Destroy(parent); }, 0},
  };
  for (const Step& s : steps) {
    s.apply();
    world.RunFrames(2);
    EXPECT_EQ(render().stats().renderersDrawn, s.drawn) << s.name;
  }
}

TEST_F(RenderFixture, TiesDrawInCreationOrderWhateverTheEnableOrder) {
  auto a = Sprite::FromTexture(std::make_shared<Texture>(1, 1), 1);
  auto b = Sprite::FromTexture(std::make_shared<Texture>(1, 1), 1);
  SpriteRenderer& first = AddSprite({0, 0, 0}, a);
  AddSprite({0, 0, 0}, b);
  // Drawing one frame while this sprite is off makes its return a later enabling than its
  // neighbour's. A list kept in order of enabling would now put it second; ties must follow
  // creation instead.
  first.gameObject().SetActive(false);
  world.RunFrames(1);
  first.gameObject().SetActive(true);
  world.RunFrames(1);
  const auto& batches = render().worldList().batches;
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].texture, a->texture.get());
  EXPECT_EQ(batches[1].texture, b->texture.get());
}

TEST_F(RenderFixture, MainCameraIsTheFirstEnabledCameraTaggedMain) {
  GameObject& spare = world.CreateGameObject("Spare Camera");
  spare.SetTag("MainCamera");
  Camera& second = spare.AddComponent<Camera>();
  GameObject& untagged = world.CreateGameObject("Minimap");
  // This camera stays enabled throughout but has no main tag, so it must not be picked even when
  // no tagged camera is left.
  untagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), camera);
  // The lookup follows each change at once, without a frame in between: disabling a component,
  // deactivating an object and changing a tag all take a camera out of the running.
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(world), &second);
  spare.SetActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  // The fixture's camera was created first, so it takes the role back as soon as it is enabled.
  camera->SetEnabled(true);
  EXPECT_EQ(Camera::main(world), camera);
  camera->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(world), nullptr);
}

TEST_F(RenderFixture, SpriteQuadFollowsPivotDrawSizeFlipAndRotation) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::make_shared<Texture>(64, 32);
  // The right half of a 64-pixel-wide texture, so u runs from 32 / 64 = 0.5 to 1.
  s->rect = {32, 0, 32, 32};
  s->pixelsPerUnit = 32;
  s->pivot = {0, 0};
  SpriteRenderer& r = AddSprite({1, 2, 0}, s);
  // With the pivot in the bottom-left corner, a size of 2 x 3 at (1, 2) covers (1, 2) to (3, 5).
  // The corners go round from the bottom left: 0 bottom left, 1 bottom right, 2 top right.
  r.SetSize({2, 3});
  // Flipping swaps the texture coordinates and leaves the corners alone; otherwise a corner pivot
  // would throw the sprite to the other side of its position.
  r.flipX = true;
  r.color = {1, 0, 0, 0.5f};
  world.RunFrames(1);
  const auto& v = render().worldList().vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].position.x, 1);
  EXPECT_FLOAT_EQ(v[0].position.y, 2);
  EXPECT_FLOAT_EQ(v[2].position.x, 3);
  EXPECT_FLOAT_EQ(v[2].position.y, 5);
  EXPECT_FLOAT_EQ(v[0].uv.x, 1.0f);  // flipped: left edge samples the right of the region
  EXPECT_FLOAT_EQ(v[2].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(v[0].color.w, 0.5f);

  // The turn is about the pivot at (1, 2), so the corner offset (2, 0) becomes (0, 2) and lands at
  // (1, 4).
  r.transform().SetEulerZ(90);
  world.RunFrames(1);
  const auto& turned = render().worldList().vertices;
  ASSERT_EQ(turned.size(), 4u);
  // Bottom-right corner (2 units along x) turns to 2 units along y.
  EXPECT_NEAR(turned[1].position.x, 1, 1e-5);
  EXPECT_NEAR(turned[1].position.y, 4, 1e-5);
}

TEST_F(RenderFixture, BoundsFollowPivotDrawSizeAndScale) {
  struct Case {
    Vector2 pivot;
    bool setSize;
    Vector2 size;
    Vector3 scale;
    Vector3 center, extents;
  };
  // Extents are half sizes. In the mirrored row a width of 4 scaled by -2 gives 8 and so an extent
  // of 4, while the pivot at the bottom edge lifts the centre to half the height, 1.
  const Case cases[] = {
      {{0.5f, 0.5f}, false, {}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0}},           // 32 px at 32 ppu
      {{0, 0}, false, {}, {1, 1, 1}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},           // pivot bottom-left
      {{0.5f, 0.5f}, true, {10, 2}, {1, 1, 1}, {0, 0, 0}, {5, 1, 0}},              // draw size wins
      {{0.5f, 0}, true, {4, 2}, {-2, 1, 1}, {0, 1, 0}, {4, 1, 0}},                 // mirrored scale stays positive
  };
  for (const Case& c : cases) {
    auto s = Sprite::FromTexture(texture, 32, c.pivot);
    SpriteRenderer& r = AddSprite({0, 0, 0}, s);
    r.transform().SetLocalScale(c.scale);
    if (c.setSize) r.SetSize(c.size);
    // Read without running a frame, so the bounds have to be worked out from the current sprite,
    // size and transform.
    Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-5);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-5);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5);
  }
}

TEST_F(RenderFixture, GradientMeshIsOneBatchWithItsVertexColours) {
  GameObject& bg = world.CreateGameObject("Background");
  auto mesh = std::make_shared<Mesh>();
  // Two columns of three vertices make two stacked quads, four triangles in all. The middle row
  // carries the second colour, so the gradient can pass through three colours.
  mesh->SetVertices({{-1, -1, 0}, {-1, 0, 0}, {-1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, -1, 0}});
  mesh->SetTriangles({0, 4, 5, 0, 1, 4, 1, 2, 3, 1, 3, 4});
  const Color c1{1, 0, 0}, c2{0, 1, 0}, c3{0, 0, 1};
  mesh->SetColors({c3, c2, c1, c1, c2, c3});
  bg.AddComponent<MeshFilter>().mesh = mesh;
  auto& mr = bg.AddComponent<MeshRenderer>();
  mr.material = std::make_shared<Material>(Shader::Find("Unlit/VertexColor"));
  bg.transform().SetPosition({0, 3, 0});
  // The mesh spans -1 to 1, so this scale stretches it to 9 x 16 units, the size of the whole
  // view. With the object at y = 3 the top row ends up at 8 + 3 = 11.
  bg.transform().SetLocalScale({4.5f, 8, 1});
  EXPECT_NEAR(mr.bounds().extents.x, 4.5f, 1e-5);
  EXPECT_NEAR(mr.bounds().center.y, 3, 1e-5);
  world.RunFrames(1);
  EXPECT_EQ(render().stats().drawCalls, 1);
  EXPECT_EQ(render().stats().meshTriangles, 4);
  const auto& v = render().worldList().vertices;
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[2].position.y, 11);  // top edge in world space
  EXPECT_EQ(v[2].color, c1.ToVector4());

  // Index 9 points past the six vertices. Such a mesh is left out with one log line, and nothing
  // of it reaches the triangle count.
  mesh->SetTriangles({0, 4, 9});
  ScopedLogCapture log;
  world.RunFrames(1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(render().stats().meshTriangles, 0);
}

TEST_F(RenderFixture, TextIsAlignedByWholePixelsInItsRectangle) {
  // Glyphs are 8 pixels high and are enlarged by whole factors only: 38 / 8 is rounded down to 4,
  // and a size below 8 still gets 1.
  EXPECT_EQ(Font::ScaleFor(38), 4);
  EXPECT_EQ(Font::ScaleFor(3), 1);
  EXPECT_EQ(Font::Measure("ab", 16), Vector2(22, 16));  // two 12 px cells less the trailing gap
  // The widest line sets the width: three cells of 6 less the gap of 1 is 17. Two lines of 8 give
  // the height of 16.
  EXPECT_EQ(Font::Measure("a\nabc", 8), Vector2(17, 16));

  struct Case {
    TextAnchor anchor;
    float left, top;
  };
  // Here y grows upwards, so the rectangle's top is 20 + 100 = 120. Centred text 22 wide and 16
  // high starts at 10 + 39 = 49 with its top at 20 + 58 = 78; at the lower right its top is 20 +
  // 16 = 36.
  const Case cases[] = {{TextAnchor::UpperLeft, 10, 120},
                        {TextAnchor::MiddleCenter, 10 + (100 - 22) / 2, 20 + (100 + 16) / 2},
                        {TextAnchor::LowerRight, 110 - 22, 36}};
  for (const Case& c : cases) {
    render().DrawText({10, 20, 100, 100}, "ab", {16, Color::White(), c.anchor});
    world.RunFrames(1);
    const auto& v = render().screenList().vertices;
    // Four vertices for each of the two glyphs. The count stays at 8 in each round, so text queued
    // for one frame is not drawn again in the next.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].position.x, c.left);
    EXPECT_FLOAT_EQ(v[3].position.y, c.top);
  }
}

class FpsLabel : public Behaviour {
 public:
  void OnOverlay() override {
    // Two percent of the screen height in whole pixels: 1280 * 2 / 100 = 25, used both as the
    // height of the rectangle and as the font size.
    const int s = world().screen().height * 2 / 100;
    Overlay::Label(world(), {0, 0, static_cast<float>(world().screen().width), static_cast<float>(s)}, "16.7 ms (60 fps)",
                   {s, {0, 0, 0.5f, 1}, TextAnchor::UpperLeft});
  }
};

TEST_F(RenderFixture, OverlayLabelsMeasureFromTheTopLeft) {
  world.CreateGameObject("Fps").AddComponent<FpsLabel>();
  world.RunFrames(2);
  const RenderStats& stats = render().stats();
  // The label has 16 characters, three of them spaces.
  EXPECT_EQ(stats.glyphs, 13);  // spaces draw nothing
  EXPECT_EQ(stats.drawCalls, 1);
  // s = 25 px: scale 3, so 24-pixel glyphs hang from the top edge of the 1280-pixel screen.
  const auto& v = render().overlayList().vertices;
  ASSERT_FALSE(v.empty());
  EXPECT_FLOAT_EQ(v[0].position.x, 0);
  // The label was placed at y = 0 measured from the top, while vertices measure from the bottom,
  // so its top edge must come out at the full height of 1280 and its bottom 24 pixels lower.
  EXPECT_FLOAT_EQ(v[3].position.y, 1280);
  EXPECT_FLOAT_EQ(v[0].position.y, 1256);
  EXPECT_EQ(v[0].color, Vector4(0, 0, 0.5f, 1));
}

// Counts its calls and notes the source width. The copy switch decides whether anything is written
// to the destination, which lets one effect stand for both a working pass and one that does
// nothing.
class Effect : public Behaviour {
 public:
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    ++calls;
    width = source.width();
    if (copy) Graphics::Blit(source, destination, &material);
  }
  Material material{Shader::Find("Hidden/Blit")};
  bool copy = true;
  int calls = 0;
  int width = 0;
};

TEST_F(RenderFixture, ImageEffectsGetTheCameraPictureAndBlitThroughAMaterial) {
  auto& effect = camera->gameObject().AddComponent<Effect>();
  AddSprite({0, 0, 0});
  world.RunFrames(2);
  // The effect keeps its own count over both frames, while the statistics below speak of the last
  // frame only.
  EXPECT_EQ(effect.calls, 2);
  EXPECT_EQ(effect.width, 720);
  EXPECT_EQ(render().stats().imageEffects, 1);
  // The sprite batch, the effect's blit and the copy to the screen.
  EXPECT_EQ(render().stats().drawCalls, 3);

  effect.copy = false;  // writes nothing: the picture passes on unchanged
  world.RunFrames(1);
  // An effect counts only if it wrote to its destination. The hook still ran, but the one blit
  // left is the copy to the screen.
  EXPECT_EQ(render().stats().imageEffects, 0);
  EXPECT_EQ(render().stats().blits, 1);
}

TEST(RenderSystem, BlitOutsideAnEffectIsIgnored) {
  ScopedLogCapture log;
  RenderTexture a, b;
  // No image effect is running here, so the call must do no drawing and leave a single log line.
  Graphics::Blit(a, b);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Material, ParametersKeepTheirSlotAndKind) {
  Material m(Shader::Find("Sprites/Default"));
  m.SetVector("_Drop1", {1, 2, 3, 4});
  m.SetColor("_Reflection", {0.5f, 0.5f, 0.5f, 1});
  const std::uint64_t v = m.version();
  m.SetVector("_Drop1", {5, 6, 7, 8});
  // The version has to rise even though the name is already known, so that anyone comparing
  // versions can tell that the value changed.
  EXPECT_GT(m.version(), v);
  // Setting the same name twice replaces the value in its slot and does not add a third property.
  EXPECT_EQ(m.properties().size(), 2u);
  EXPECT_EQ(m.GetVector("_Drop1"), Vector4(5, 6, 7, 8));
  EXPECT_EQ(m.GetColor("_Reflection"), Color(0.5f, 0.5f, 0.5f, 1));
  // The name exists but holds a vector. Reading it as a float gives 0 and does not convert or
  // return its first component.
  EXPECT_EQ(m.GetFloat("_Drop1"), 0.0f);  // another kind
  EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
}

TEST(Texture, SingleRowAlphaTextureKeepsEveryPixel) {
  Texture t(2048, 1);
  t.alphaOnly = true;
  t.filter = TextureFilter::Bilinear;
  for (int i = 0; i < 2048; ++i) {
    float a = static_cast<float>(i) / 2047.0f;
    t.SetPixel(i, 0, {a, a, a, a});
  }
  EXPECT_NEAR(t.GetPixel(0, 0).a, 0, 1e-6);
  // Values are stored as bytes, rounded to the nearest: 1024 / 2047 * 255 is about 127.56, which
  // becomes 128. Truncation would give 127 and fail here.
  EXPECT_NEAR(t.GetPixel(1024, 0).a, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(t.GetPixel(2047, 0).a, 1, 1e-6);
}

// The path starts at the source tree, so the test does not depend on the directory it is run from.
std::vector<std::uint8_t> ShippedSpriteBytes(const std::string& file) {
  return ReadFileBytes(std::string(UPDRAFT_SOURCE_DIR) + "/assets/sprites/" + file).value();
}

TEST(Texture, OnlyAPngWithinTheLimitsIsDecoded) {
  const std::vector<std::uint8_t> png = ShippedSpriteBytes("rink.png");
  std::string error;
  auto rink = Texture::DecodePng(png.data(), png.size(), "rink.png", &error);
  ASSERT_TRUE(rink) << error;
  EXPECT_GT(rink->width(), 0);
  EXPECT_EQ(rink->name, "rink");

  // A TGA header claiming 16384 x 16384 pixels: 117 bytes that stb alone would blow up to a gigabyte.
  std::vector<std::uint8_t> tga(117, 0);
  tga[2] = 2;
  tga[12] = tga[14] = 0x00;
  tga[13] = tga[15] = 0x40;
  tga[16] = 32;
  std::vector<std::uint8_t> huge = png;  // IHDR width and height at bytes 16..23 (stb does not check CRCs)
  const std::uint8_t side[4] = {0x00, 0x00, 0x1F, 0x40};  // 8000: 256 MB of pixels, within what stb allows
  std::copy(side, side + 4, huge.begin() + 16);
  std::copy(side, side + 4, huge.begin() + 20);
  std::vector<std::uint8_t> wide = png;
  const std::uint8_t justOver[4] = {0x00, 0x00, 0x10, 0x01};  // 4097
  std::copy(justOver, justOver + 4, wide.begin() + 16);
  std::vector<std::uint8_t> claims2Gb = png;  // the first chunk after IHDR (at byte 33) says it holds 2 GB
  const std::uint8_t twoGb[4] = {0x80, 0x00, 0x00, 0x00};
  std::copy(twoGb, twoGb + 4, claims2Gb.begin() + 33);
  std::vector<std::uint8_t> damaged = png;
  damaged[damaged.size() - 20] ^= 0x5A;  // inside the last data chunk, before IEND
  std::vector<std::uint8_t> emptyData = png;  // an empty IDAT, its checksum valid, before the first real one
  const std::uint8_t emptyIdat[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  const auto firstIdat = std::search(emptyData.begin(), emptyData.end(), emptyIdat + 4, emptyIdat + 8) - 4;
  emptyData.insert(firstIdat, emptyIdat, emptyIdat + 12);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"a TGA named .png", tga, "not a PNG file"},
      {"empty", {}, "not a PNG file"},
      {"8000 x 8000", huge, "8000 x 8000 pixels (at most 4096 each way)"},
      {"4097 wide", wide, "pixels (at most 4096 each way)"},
      {"cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2), "truncated"},
      {"a chunk claiming 2 GB", claims2Gb, "runs past the end of the file"},
      {"a damaged pixel chunk", damaged, "fails its checksum"},
      {"an empty pixel chunk", emptyData, "an empty IDAT chunk"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_EQ(Texture::DecodePng(c.bytes.data(), c.bytes.size(), c.what, &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Texture, LoadPngReportsUnreadableFiles) {
  ScopedLogCapture log;
  EXPECT_EQ(Texture::LoadPng("/nonexistent/missing.png"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  // The single log line has to name the path, since the null result alone does not tell which file
  // was at fault.
  EXPECT_NE(log.lines()[0].text.find("/nonexistent/missing.png"), std::string::npos);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
