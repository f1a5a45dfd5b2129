#include "engine/render/pixel_art_stage.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(PixelArtStage, TheArtPictureIsTheViewInTexelsWhenThereIsAnythingToEnlarge) {
  struct Case {
    int w, h;
    float ppu;
    int artW, artH;  // 0 x 0: the stage is off
  };
  const Case cases[] = {
      {450, 800, 32, 320, 569},    // 10 x 17.8 units of view
      {720, 1280, 32, 320, 569},
      {1170, 2532, 32, 320, 693},  // a taller phone: more texels up, the same across
      // Three pixels a texel across: as many up, the last row cut short
      // (2077 / 3 = 692.3, where rounding would leave rows of 3.0014 pixels).
      {960, 2077, 32, 320, 693},
      {960, 2076, 32, 320, 692},
      {320, 569, 32, 0, 0},        // no more pixels than texels: nothing to enlarge
      {720, 1280, 0, 0, 0},        // the camera does not ask for it
  };
  for (const Case& c : cases) {
    World world;
    world.screen() = {c.w, c.h};
    GameObject& object = world.CreateGameObject("Main Camera");
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographicSize = 5.0f * static_cast<float>(c.h) / static_cast<float>(c.w);  // 10 units across
    camera.pixelArtPixelsPerUnit = c.ppu;
    const PixelArtStage::Size art = PixelArtStage::ArtSize(camera, c.w, c.h);
    EXPECT_EQ(art.width, c.artW) << c.w << "x" << c.h;
    EXPECT_EQ(art.height, c.artH) << c.w << "x" << c.h;
  }
}

TEST(PixelArtStage, OneTexelIsExactlyOneArtPixelOfTheWorld) {
  World world;
  world.screen() = {450, 800};
  GameObject& object = world.CreateGameObject("Main Camera");
  object.transform().SetPosition({1.5f, 20.25f, -10});
  Camera& camera = object.AddComponent<Camera>();
  camera.orthographicSize = 5.0f * 800 / 450;
  camera.pixelArtPixelsPerUnit = 32;
  const PixelArtStage::Size art = PixelArtStage::ArtSize(camera, 450, 800);
  const Matrix4 vp = PixelArtStage::ViewProjection(camera, art);
  // Texel centres of the picture, in clip space, from world points a texel apart.
  auto clip = [&](float x, float y) { return vp * Vector4(x, y, 0, 1); };
  EXPECT_NEAR(clip(1.5f - 5, 20.25f).x, -1.0f, 1e-5f) << "the left edge of the view";
  EXPECT_NEAR(clip(1.5f + 5, 20.25f).x, 1.0f, 1e-5f);
  EXPECT_NEAR(clip(1.5f + 1.0f / 32, 20.25f).x - clip(1.5f, 20.25f).x, 2.0f / art.width, 1e-5f);
  EXPECT_NEAR(clip(1.5f, 20.25f + 1.0f / 32).y - clip(1.5f, 20.25f).y, 2.0f / art.height, 1e-5f)
      << "square texels, whatever the rounding of the height";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
