// The shipped game scene: the first meeting with each kind of platform,
// hazard and power-up names it once per install.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ui_content.h"
#include "engine/core/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/level/object_pooler_ctrl.h"
#include "game/ui/first_meeting_tips_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;
using test_support::TempDir;

FirstMeetingTipsCtrl& TipsOf(ShippedScene& s) {
  auto* tips = s.world().FindObjectOfType<FirstMeetingTipsCtrl>();
  if (!tips) throw std::runtime_error("the scene has no first-meeting tips");
  return *tips;
}

/// A gear wholly inside the top of the view, clear of the character.
GameObject* GearInView(ShippedScene& s) {
  Camera* camera = Camera::main(s.world());
  const Vector3 at = camera->transform().position();
  return s.Spawn("LargeGear", {at.x, at.y + camera->orthographicSize - 2.5f, 0});
}

TEST(FirstMeetingTips, EveryShippedKindHasATip) {
  ShippedScene s;
  FirstMeetingTipsCtrl& tips = TipsOf(s);
  ObjectPoolerCtrl* pool = ObjectPoolerCtrl::Instance;
  ASSERT_NE(pool, nullptr);
  ASSERT_FALSE(pool->pools.empty());
  // Every pooled kind (levels.json) and every kind the start column places.
  for (const auto& p : pool->pools) EXPECT_FALSE(tips.WordsOf(p.tag).empty()) << p.tag;
  GameObject* column = s.world().Find("StartColumn");
  ASSERT_NE(column, nullptr);
  for (Transform* child : column->transform().children())
    EXPECT_FALSE(tips.WordsOf(child->gameObject().name()).empty()) << child->gameObject().name();
}

TEST(FirstMeetingTips, ShowsOnFirstMeetingWithItsWordsAndIconGoesAndIsKeptAcrossRunsAndRestarts) {
  TempDir dir;
  {
    // Every tip seen but the gear's, whose value is damaged: it counts as not seen.
    std::ofstream prefs(dir.path() + "/prefs.txt");
    prefs << "ShowInfoPanel=1\n";
    for (const auto& [kind, words] : LoadUiContent().tips)
      prefs << FirstMeetingTipsCtrl::kSeenKeyPrefix << kind << "=" << (kind == "LargeGear" ? 7 : 1) << "\n";
  }
  {
    ShippedScene s(7, "LevelVertical", dir.path());
    FirstMeetingTipsCtrl& tips = TipsOf(s);
    s.Step(30);
    EXPECT_FALSE(tips.shown()) << "the kinds met at the start were seen before";
    EXPECT_FALSE(tips.Seen("LargeGear"));

    s.ClearLevel();
    GameObject* gear = GearInView(s);
    ASSERT_NE(gear, nullptr);
    ASSERT_GT(s.StepUntil([&] { return tips.shown(); }, 5), 0);
    EXPECT_EQ(tips.shownKind(), "LargeGear");
    EXPECT_EQ(tips.text(), tips.WordsOf("LargeGear"));
    EXPECT_FALSE(tips.text().empty());
    // The icon is the gear's own sprite.
    ASSERT_TRUE(tips.iconObj->activeSelf());
    EXPECT_EQ(tips.iconObj->GetComponent<Image>()->sprite, gear->GetComponent<SpriteRenderer>()->sprite);
    EXPECT_TRUE(tips.Seen("LargeGear"));

    const int frames = s.StepUntil([&] { return !tips.shown(); }, static_cast<int>(60 * (tips.showSeconds + 1)));
    ASSERT_GT(frames, 0) << "the tip never went";
    EXPECT_GE(frames, static_cast<int>(60 * tips.showSeconds) - 2) << "it stays up its time";

    // Another gear in the same run says nothing.
    s.ClearLevel();
    ASSERT_NE(GearInView(s), nullptr);
    s.Step(30);
    EXPECT_FALSE(tips.shown());

    // Nor in a new run of the same game.
    s.world().LoadSceneNow("LevelVertical");
    s.Step();
    ASSERT_NE(s.FindPlayerAgain(), nullptr);
    FirstMeetingTipsCtrl& again = TipsOf(s);
    EXPECT_TRUE(again.Seen("LargeGear"));
    s.ClearLevel();
    ASSERT_NE(GearInView(s), nullptr);
    s.Step(30);
    EXPECT_FALSE(again.shown());
  }
  // The game starts again on the same install: still seen, kept in the preferences.
  ShippedScene s(7, "LevelVertical", dir.path());
  EXPECT_EQ(s.world().prefs().GetInt(std::string(FirstMeetingTipsCtrl::kSeenKeyPrefix) + "LargeGear"), 1);
  FirstMeetingTipsCtrl& tips = TipsOf(s);
  EXPECT_TRUE(tips.Seen("LargeGear"));
  s.ClearLevel();
  ASSERT_NE(GearInView(s), nullptr);
  s.Step(30);
  EXPECT_FALSE(tips.shown());
}

TEST(FirstMeetingTips, AFreshInstallNamesThePlatformsOfTheStartOnceTheHowToPlayCardIsGone) {
  ShippedScene s;
  FirstMeetingTipsCtrl& tips = TipsOf(s);
  GameObject* ok = s.world().Find("Ok Button");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(ok->activeInHierarchy()) << "a fresh install starts with the card";
  s.Step(60);
  EXPECT_FALSE(tips.shown()) << "the card would hide it";
  s.Tap(*ok);
  ASSERT_FALSE(ok->activeInHierarchy());
  ASSERT_GT(s.StepUntil([&] { return tips.shown(); }, 10), 0);
  EXPECT_FALSE(tips.shownKind().empty());
  EXPECT_EQ(tips.text(), tips.WordsOf(tips.shownKind()));
  EXPECT_EQ(s.world().time().timeScale(), 1.0f) << "time keeps running under a tip";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
