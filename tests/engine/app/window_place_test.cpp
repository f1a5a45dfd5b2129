#include "engine/app/window_place.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/prefs.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// Two displays side by side: 1920 x 1080 with a 1280 x 1024 to its right.
const std::vector<WindowRect> kTwoDisplays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

TEST(WindowPlace, TheRememberedPlaceIsUsedOnlyWhereThePlayerCanReachIt) {
  const struct {
    const char* what;
    WindowRect remembered;
    bool keepDefaultSize;
    WindowPlace expected;  // width, height, centred, x, y
  } cases[] = {
      {"where it was", {100, 50, 500, 900}, false, {500, 900, false, 100, 50}},
      {"on the second display", {2500, 100, 450, 800}, false, {450, 800, false, 2500, 100}},
      {"across both", {1700, 100, 450, 800}, false, {450, 800, false, 1700, 100}},
      {"off every display (one unplugged)", {4000, 100, 450, 800}, false, {450, 800, true, 0, 0}},
      {"far off to the left", {-5000, 100, 450, 800}, false, {450, 800, true, 0, 0}},
      {"title bar above the top", {100, -40, 450, 800}, false, {450, 800, true, 0, 0}},
      {"only a sliver at the edge", {1900, 100, 450, 800}, false, {450, 800, false, 1900, 100}},
      {"only a corner at the right", {3200 - 30, 100, 450, 800}, false, {450, 800, true, 0, 0}},
      {"below the bottom", {100, 1070, 450, 800}, false, {450, 800, true, 0, 0}},
      {"taller than any display", {0, 0, 600, 5000}, false, {600, 1080, false, 0, 0}},
      {"a size of nothing", {100, 50, 0, 0}, false, {450, 800, false, 100, 50}},
      {"a negative size", {100, 50, -450, 800}, false, {450, 800, false, 100, 50}},
      {"a huge size", {100, 50, INT_MAX, INT_MAX}, false, {450, 800, false, 100, 50}},
      {"extreme places", {INT_MIN, INT_MAX, 450, 800}, false, {450, 800, true, 0, 0}},
      {"a size asked for keeps the place", {100, 50, 500, 900}, true, {450, 800, false, 100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlace p = PlaceWindow(c.remembered, 450, 800, c.keepDefaultSize, kTwoDisplays);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_EQ(p.centred, c.expected.centred);
    if (!p.centred) {
      EXPECT_EQ(p.x, c.expected.x);
      EXPECT_EQ(p.y, c.expected.y);
    }
  }
}

TEST(WindowPlace, NothingRememberedOrNoDisplayKnownOpensCentredAtTheDefault) {
  const WindowPlace fresh = PlaceWindow(std::nullopt, 450, 800, false, kTwoDisplays);
  EXPECT_TRUE(fresh.centred);
  EXPECT_EQ(fresh.width, 450);
  EXPECT_EQ(fresh.height, 800);
  const WindowPlace blind = PlaceWindow(WindowRect{100, 50, 500, 900}, 450, 800, false, {});
  EXPECT_TRUE(blind.centred);
  EXPECT_EQ(blind.width, 500);
}

TEST(WindowPlace, ThePreferencesKeepTheRectAndAPartOfItIsNoRect) {
  Prefs prefs;
  EXPECT_FALSE(LoadWindowRect(prefs));
  SaveWindowRect(prefs, {-20, 30, 500, 900});
  const auto back = LoadWindowRect(prefs);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -20);
  EXPECT_EQ(back->y, 30);
  EXPECT_EQ(back->width, 500);
  EXPECT_EQ(back->height, 900);
  prefs.DeleteKey(kWindowHeightKey);
  EXPECT_FALSE(LoadWindowRect(prefs));
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
