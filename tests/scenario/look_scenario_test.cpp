// The shipped scenes, as they look: a landing squashes the platform through
// its drawn frames and stretches the character, a falling character shows
// its falling pose, worn wings show during a wings flight, and a held button
// shows its pressed face.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "content/camera_content.h"
#include "content/common_objects.h"
#include "content/menu_scene.h"
#include "content/sprite_library.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/player_look_ctrl.h"
#include "tests/support/shipped_scene.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::ShippedScene;

// The file a sprite was loaded from (sprites may share an atlas texture).
std::string SpriteName(const std::shared_ptr<const Sprite>& sprite) {
  if (!sprite) return "";
  if (!sprite->name.empty()) return sprite->name;
  return sprite->texture ? sprite->texture->name : "";
}

std::string PoseOf(ShippedScene& s) { return SpriteName(s.player()->GetComponent<SpriteRenderer>()->sprite); }

TEST(LookScenario, ALandingSquashesThePlatformAndStretchesTheCharacter) {
  ShippedScene s;
  s.ClearLevel();
  s.PlacePlayer({0, 3, 0});
  GameObject* platform = s.Spawn("NormalPlatform", {0, 1, 0});
  ASSERT_NE(platform, nullptr);
  auto* face = platform->transform().Find("Collider")->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_EQ(SpriteName(face->sprite), "platform.png");
  ASSERT_GT(s.StepUntil([&] { return s.body()->velocity().y > 5; }, 120), 0);
  // The frames the platform shows, in order, and the character's sizes.
  // The look is drawn only: what the physics and the bot read keeps its size.
  Transform& platformBody = platform->transform().Find("Collider")->gameObject().transform();
  const Vector2 platformBox = platformBody.gameObject().GetComponent<BoxCollider2D>()->size;
  const Vector2 playerBox = s.player()->GetComponent<BoxCollider2D>()->size;
  std::vector<std::string> frames;
  bool stretched = false;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(platformBody.lossyScale(), Vector3(1, 1, 1)) << "frame " << i;
    EXPECT_EQ(s.player()->transform().lossyScale(), Vector3(1, 1, 1)) << "frame " << i;
    EXPECT_EQ(platformBody.gameObject().GetComponent<BoxCollider2D>()->size, platformBox);
    EXPECT_EQ(s.player()->GetComponent<BoxCollider2D>()->size, playerBox);
    const std::string name = SpriteName(face->sprite);
    if (frames.empty() || frames.back() != name) frames.push_back(name);
    const Vector2 size = s.player()->GetComponent<SpriteRenderer>()->size();
    if (size.y > 1 && size.x < 1) stretched = true;
    s.Step();
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"platform_bounce_1.png", "platform_bounce_2.png", "platform.png"}));
  EXPECT_TRUE(stretched);
  const Vector2 rest = s.player()->GetComponent<SpriteRenderer>()->size();
  EXPECT_EQ(rest, Vector2(1, 1)) << "back to its own size";
  // Every stretched size is a whole number of texels.
  for (const Vector2& size : s.player()->GetComponent<PlayerLookCtrl>()->stretchSizes) {
    EXPECT_FLOAT_EQ(size.x * 32, std::round(size.x * 32));
    EXPECT_FLOAT_EQ(size.y * 32, std::round(size.y * 32));
  }
}

TEST(LookScenario, TheCharacterShowsItsFallingPoseOnTheWayDown) {
  ShippedScene s;
  ASSERT_GT(s.StepUntil([&] { return s.body()->velocity().y < -1; }, 120), 0);
  s.Step();
  EXPECT_EQ(PoseOf(s), "player_fall.png");
  ASSERT_GT(s.StepUntil([&] { return s.body()->velocity().y > 1; }, 120), 0);
  s.Step();
  EXPECT_EQ(PoseOf(s), "player.png");
}

TEST(LookScenario, WornWingsShowOnlyDuringAWingsFlight) {
  ShippedScene s;
  s.Step(30);
  s.PlacePlayer({0, 60, 0});
  GameObject* worn = &s.player()->transform().Find("WornWings")->gameObject();
  EXPECT_FALSE(worn->activeSelf());
  s.character()->SetPlayerFlyVariables(1.0f, 10, true);
  s.Step(10);
  EXPECT_FALSE(worn->activeSelf()) << "an immune flight shows the ring, not wings";
  s.Step(300);
  ASSERT_FALSE(s.character()->playerFlyObject.isFlyActivated);
  GameObject* wings = s.Spawn("Wings", s.playerPosition());
  ASSERT_GT(s.StepUntil([&] { return !wings->activeSelf(); }, 5), 0);
  s.Step();
  EXPECT_TRUE(worn->activeSelf());
  EXPECT_EQ(PoseOf(s), "player.png");
  ASSERT_GT(s.StepUntil([&] { return !s.character()->playerFlyObject.isFlyActivated; }, 700), 0);
  s.Step();
  EXPECT_FALSE(worn->activeSelf());
}

TEST(LookScenario, AHeldButtonShowsItsPressedFace) {
  ShippedScene s(7, "Menu");
  s.Step(30);
  GameObject* play = s.world().Find("Play Button");
  ASSERT_NE(play, nullptr);
  auto* image = play->GetComponent<Image>();
  auto* label = play->transform().Find("Label")->gameObject().GetComponent<RectTransform>();
  const Vector2 at = label->anchoredPosition;
  ASSERT_EQ(SpriteName(image->sprite), "ui_button.png");
  const Rect r = play->GetComponent<RectTransform>()->GetScreenRect();
  Input::Of(s.world()).FingerDown(1, {r.x + r.width / 2, r.y + r.height / 2});
  s.Step();
  EXPECT_EQ(SpriteName(image->sprite), "ui_button_pressed.png");
  EXPECT_EQ(label->anchoredPosition, at + Vector2(0, -8)) << "the label sinks with the face";
  // Slid off and lifted elsewhere: no click, and the button comes back up.
  Input::Of(s.world()).FingerMove(1, {5, 5});
  Input::Of(s.world()).FingerUp(1);
  s.Step();
  EXPECT_EQ(SpriteName(image->sprite), "ui_button.png");
  EXPECT_EQ(label->anchoredPosition, at);
  EXPECT_EQ(s.world().activeSceneName(), "Menu");
}

TEST(LookScenario, EveryButtonOfTheShippedScenesHasAPressedLook) {
  for (const char* scene : {"Menu", "LevelVertical"}) {
    ShippedScene s(7, scene);
    bool any = false;
    for (const auto& object : s.world().objects()) {
      if (!object) continue;
      if (auto* b = object->GetComponent<Button>()) {
        any = true;
        EXPECT_TRUE(b->pressedSprite || b->pressedShift != Vector2(0, 0)) << scene << ": " << object->name();
      }
    }
    EXPECT_TRUE(any) << scene;
  }
}

// Art that is drawn but never shown is a fault of the content: every sprite
// file shipped is asked for by a scene (or is the rink or a parallax layer).
TEST(LookScenario, EveryShippedSpriteIsShownBySomeScene) {
  {
    ShippedScene menu(7, "Menu");
    menu.Step(2);
  }
  {
    // The link buttons' icons show once the settings name the game's pages
    // (the shipped settings name none yet).
    test_support::TempDir dir;
    World world(test_support::SeededSettings(7, dir.path()));
    ContentData content = LoadContentData();
    content.settings.instagramUrl = content.settings.youtubeUrl = content.settings.patreonUrl = "https://pages.test/";
    world.RegisterScene("Menu", [&content](World& w) { BuildMenuScene(w, content); });
    world.LoadSceneNow("Menu");
    world.RunFrames(2);
    // A kind no shipped level places yet still shows its art when one does.
    for (const auto& [name, maker] : content.objects.makers) world.Instantiate(maker({}, false));
    world.RunFrames(1);
  }
  {
    // A shooter in the middle of the view builds its bullets as it fires.
    ShippedScene game;
    game.ClearLevel();
    ASSERT_NE(game.Spawn("Shooter", {3, game.cameraPosition().y + 1, 0}), nullptr);
    ASSERT_GT(game.StepUntil([&] { return game.world().Find("Bullet") != nullptr; }, 240), 0);
  }
  std::set<std::string> used = RequestedSpriteFiles();
  const CameraContentData camera = LoadCameraContent();
  used.insert(camera.rinkSprite);
  for (const ParallaxLayerData& layer : camera.parallax) used.insert(layer.sprite);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(UPDRAFT_SOURCE_DIR) + "/assets/sprites")) {
    if (entry.path().extension() != ".png") continue;
    ++files;
    EXPECT_TRUE(used.count(entry.path().filename().string())) << entry.path().filename() << " is shipped but never shown";
  }
  EXPECT_GT(files, 10);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
