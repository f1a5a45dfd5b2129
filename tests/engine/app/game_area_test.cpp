#include "engine/app/game_area.h"

#include <gtest/gtest.h>

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(GameArea, PortraitScreensAreFilledAndWideOnesGetSideBars) {
  struct Case {
    int w, h;
    Viewport want;  // x, y, width, height, drawable width, drawable height
  };
  const Case cases[] = {
      {450, 800, {0, 0, 450, 800, 450, 800}},        // 9:16, the default window
      {1170, 2532, {0, 0, 1170, 2532, 1170, 2532}},  // a tall phone: all of it
      {960, 1280, {0, 0, 960, 1280, 960, 1280}},     // 3:4, the widest filled
      {1920, 1080, {555, 0, 810, 1080, 1920, 1080}}, // landscape: 3:4 in the middle
      {0, 0, {0, 0, 1, 1, 1, 1}},                    // minimised
  };
  for (const Case& c : cases) {
    const Viewport v = FitGameArea(c.w, c.h);
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
    EXPECT_EQ(v.drawableWidth, c.want.drawableWidth) << c.w << "x" << c.h;
    EXPECT_EQ(v.drawableHeight, c.want.drawableHeight) << c.w << "x" << c.h;
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
