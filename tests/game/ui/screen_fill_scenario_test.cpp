// The real scenes, headless, on phones of different shapes: the view is the
// rink's width on every screen (more sky on a taller one), and every button
// and the score stay on the screen and clear of the notch and bar insets.
#include <gtest/gtest.h>

#include <string>

#include "content/game_content.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/score_manager_ctrl.h"
#include "tests/game/flow/flow_test_support.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/support/seeded_world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

struct ScreenShape {
  const char* name;
  int width, height;
  SafeInsets insets;
};

class ScreenFill : public ::testing::TestWithParam<ScreenShape> {
 protected:
  void SetUp() override {
    const ScreenShape& s = GetParam();
    world = std::make_unique<World>(test_support::SeededSettings(5, dir.path()));
    world->screen() = {s.width, s.height};
    world->safeInsets() = s.insets;
    RegisterGameScenes(*world);
  }

  /// The part of the screen no inset covers, pixels from the bottom-left.
  Rect Safe() const {
    const ScreenShape& s = GetParam();
    return {static_cast<float>(s.insets.left), static_cast<float>(s.insets.bottom),
            static_cast<float>(s.width - s.insets.left - s.insets.right),
            static_cast<float>(s.height - s.insets.top - s.insets.bottom)};
  }

  static bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
  }

  /// Every button on screen, and the named labels, lie in the safe area.
  void ExpectControlsInside(std::initializer_list<const char*> labels) {
    int buttons = 0;
    for (const auto& object : world->objects()) {
      if (object->isDestroyed() || !object->activeInHierarchy() || !object->GetComponent<Button>()) continue;
      ++buttons;
      const Rect r = object->GetComponent<RectTransform>()->GetScreenRect();
      EXPECT_TRUE(Inside(r, Safe())) << object->name() << " at " << r.x << "," << r.y << " " << r.width << "x"
                                     << r.height;
    }
    EXPECT_GT(buttons, 0) << "the scene shows buttons";
    for (const char* name : labels) {
      GameObject* label = world->Find(name);
      ASSERT_NE(label, nullptr) << name;
      EXPECT_TRUE(Inside(label->GetComponent<RectTransform>()->GetScreenRect(), Safe())) << name;
    }
  }

  testing_flow::TempDir dir;
  std::unique_ptr<World> world;
};

TEST_P(ScreenFill, TheViewIsTheRinkWideAndTheControlsStayOnTheScreen) {
  const ScreenShape& s = GetParam();
  world->LoadSceneNow("Menu");
  testing_ui::RunSeconds(*world, 0.5f);  // the link buttons have popped in
  ExpectControlsInside({"HighScore"});

  world->LoadSceneNow("LevelVertical");
  world->RunFrames(3, testing_ui::kFrame);
  Camera* camera = Camera::main(*world);
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->visibleSize().x, 10.0f, 1e-4f) << "the rink's width";
  EXPECT_NEAR(camera->visibleSize().y, 10.0f * static_cast<float>(s.height) / static_cast<float>(s.width), 1e-3f)
      << "and all of the screen's height";
  ExpectControlsInside({"CurrentScore"});

  ScoreManagerCtrl::instance->currentScore = 12;
  ScoreManagerCtrl::instance->GameOverPage();
  testing_ui::RunSeconds(*world, 0.5f);
  ASSERT_NE(world->Find("Home Button"), nullptr) << "the game-over page is up";
  ExpectControlsInside({"Run Score", "HighScore", "New Best"});
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenFill,
                         ::testing::Values(ScreenShape{"Tall16by9", 720, 1280, {}},
                                           // A notched phone: the status bar and the home bar cover the edges.
                                           ScreenShape{"Notched19_5by9", 1170, 2535, {0, 141, 0, 102}},
                                           ScreenShape{"Tablet4by3", 960, 1280, {}}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) { return std::string(info.param.name); });

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
