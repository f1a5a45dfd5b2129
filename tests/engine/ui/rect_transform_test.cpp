#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(CanvasTest, ScaleFactorMatchesWidthHeightOrBlend) {
  World world;
  world.screen() = {1440, 1280};  // twice the reference width, same height
  Canvas& c = world.CreateGameObject("C").AddComponent<Canvas>();
  c.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(c.scaleFactor(), 2.0f);
  c.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f);
  c.matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(c.scaleFactor(), std::sqrt(2.0f), 1e-5f);
  c.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f);
  world.screen() = {0, 0};
  c.uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1.0f) << "an empty screen does not divide by zero";
}

TEST(RectTransformTest, AnchorsPivotAndNesting) {
  World world;
  world.screen() = {360, 640};  // half the reference: scale factor 0.5
  GameObject& root = world.CreateGameObject("C");
  root.AddComponent<Canvas>();

  // A top bar stretched across the canvas, 100 units high, at the top edge.
  GameObject& bar = world.CreateGameObject("Bar", &root);
  auto& barRt = bar.AddComponent<RectTransform>();
  barRt.anchorMin = {0, 1};
  barRt.anchorMax = {1, 1};
  barRt.pivot = {0.5f, 1};
  barRt.sizeDelta = {0, 100};
  ExpectRect(barRt.GetScreenRect(), 0, 590, 360, 50);

  // A 40 x 40 icon in the bar's right end, 10 units in.
  GameObject& icon = world.CreateGameObject("Icon", &bar);
  auto& iconRt = icon.AddComponent<RectTransform>();
  iconRt.anchorMin = iconRt.anchorMax = {1, 0.5f};
  iconRt.pivot = {1, 0.5f};
  iconRt.anchoredPosition = {-10, 0};
  iconRt.sizeDelta = {40, 40};
  // Canvas units: x [670, 710), y [1210, 1250); pixels are half of that.
  ExpectRect(iconRt.GetScreenRect(), 335, 605, 20, 20);
}

TEST(RectTransformTest, LocalScaleScalesAboutPivotAndReachesChildren) {
  World world;  // 720 x 1280: scale factor 1
  GameObject& root = world.CreateGameObject("C");
  root.AddComponent<Canvas>();
  GameObject& panel = world.CreateGameObject("Panel", &root);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.sizeDelta = {200, 100};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {0, 0};
  GameObject& child = world.CreateGameObject("Child", &panel);
  auto& childRt = child.AddComponent<RectTransform>();
  childRt.StretchToParent();

  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  // Pivot at the panel's lower-left corner, which sits at the canvas centre.
  ExpectRect(rt.GetScreenRect(), 360, 640, 100, 50);
  ExpectRect(childRt.GetScreenRect(), 360, 640, 100, 50);
  EXPECT_NEAR(childRt.screenScale().x, 0.5f, 1e-6f);

  panel.transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(rt.ContainsScreenPoint({360, 640})) << "a collapsed element catches nothing";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
