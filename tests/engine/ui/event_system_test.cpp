#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A 720 x 1280 canvas with one 200 x 100 button centred at canvas (360, 640).
class EventSystemTest : public ::testing::Test {
 protected:
  // Only the size is set, so the rect's default anchors, pivot and position put the button in the
  // middle of the canvas. At 720 x 1280 the canvas scale is 1, which lets the tests use canvas
  // units as finger positions.
  void SetUp() override {
    GameObject& root = world.CreateGameObject("Canvas");
    canvas = &root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    buttonObj = &world.CreateGameObject("Button", &root);
    auto& rt = buttonObj->AddComponent<RectTransform>();
    rt.sizeDelta = {200, 100};
    image = &buttonObj->AddComponent<Image>();
    button = &buttonObj->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }

  // Press, move and release get a frame each: three frames for (360, 640) to (50, 50), two when
  // both points are equal.
  void Tap(long long finger, Vector2 down, Vector2 up) {
    input().FingerDown(finger, down);
    world.Frame(1 / 60.0f);
    if (up != down) {
      input().FingerMove(finger, up);
      world.Frame(1 / 60.0f);
    }
    // FingerUp takes no position, so the release happens where the finger was last put. That is
    // why the move has to come first.
    input().FingerUp(finger);
    world.Frame(1 / 60.0f);
  }
  Input& input() { return Input::Of(world); }
  EventSystem& events() { return EventSystem::Of(world); }

  World world;
  Canvas* canvas = nullptr;
  GameObject* buttonObj = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(EventSystemTest, PressSelectsAndReleaseOverClicksOnce) {
  input().FingerDown(1, {360, 640});
  world.Frame(1 / 60.0f);
  EXPECT_EQ(events().currentSelectedGameObject(), buttonObj);
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), button->pressedColor);
  EXPECT_EQ(clicks, 0) << "a press alone does not click";
  // Holding for more frames must not click either; the click belongs to the release.
  world.RunFrames(3);
  EXPECT_EQ(clicks, 0);
  input().FingerUp(1);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->tint(), button->normalColor);
  world.RunFrames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().currentSelectedGameObject(), buttonObj) << "selection stays after the click";
}

TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
  Tap(1, {360, 640}, {50, 50});
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, PressElsewhereClearsSelection) {
  Tap(1, {360, 640}, {360, 640});
  ASSERT_EQ(events().currentSelectedGameObject(), buttonObj);
  input().FingerDown(2, {50, 50});
  world.Frame(1 / 60.0f);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  input().FingerUp(2);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TapWithinOneFrameClicks) {
  // Press and release both arrive before one frame. Looking only at whether the finger is down
  // during the frame would miss the tap.
  input().FingerDown(Input::kMouseFingerId, {360, 640});
  input().FingerUp(Input::kMouseFingerId);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EdgesOfTheRect) {
  // The rect spans x [260, 460), y [590, 690) on a 720 x 1280 screen.
  struct Case {
    Vector2 at;
    bool hit;
  } cases[] = {{{260, 590}, true}, {{459.5f, 689.5f}, true}, {{460, 640}, false}, {{360, 690}, false},
               {{259, 640}, false}};
  // Half of 200 x 100 around (360, 640) gives 260 to 460 and 590 to 690. The lower edges belong to
  // the rect and the upper ones do not, so x = 460 misses.
  for (const Case& c : cases) EXPECT_EQ(events().ButtonAt(c.at) == button, c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(EventSystemTest, NotInteractableOrInactiveDoesNotClick) {
  button->interactable = false;
  Tap(1, {360, 640}, {360, 640});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  EXPECT_EQ(image->tint(), button->disabledColor);

  button->interactable = true;
  // Press and release are at the same point over a button that is interactable again, so being
  // inactive at the release is the one thing left to stop this click.
  input().FingerDown(1, {360, 640});
  world.Frame(1 / 60.0f);
  buttonObj->SetActive(false);  // hidden while held, e.g. by its own press animation's end
  input().FingerUp(1);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TopmostElementTakesThePress) {
  // A later sibling covering the button blocks it; a child label does not.
  GameObject& label = world.CreateGameObject("Label", buttonObj);
  label.AddComponent<Text>().text = "Play";
  label.GetComponent<RectTransform>()->StretchToParent();
  Tap(1, {360, 640}, {360, 640});
  EXPECT_EQ(clicks, 1);

  // Created after the button under the same parent, so it lies above it. It has an Image but no
  // Button: it takes the press, nothing clicks, and the selection left by the previous tap is
  // cleared.
  GameObject& cover = world.CreateGameObject("Cover", &canvas->gameObject());
  cover.AddComponent<Image>();
  cover.GetComponent<RectTransform>()->StretchToParent();
  Tap(1, {360, 640}, {360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  EXPECT_EQ(events().RaycastTopmost({360, 640}), &cover);

  // A canvas with a higher order is above, whatever the creation order.
  cover.SetActive(false);
  GameObject& lowRoot = world.CreateGameObject("Low");
  lowRoot.AddComponent<Canvas>().sortingOrder = -1;
  GameObject& lowCover = world.CreateGameObject("LowCover", &lowRoot);
  lowCover.AddComponent<Image>();
  lowCover.GetComponent<RectTransform>()->StretchToParent();
  Tap(1, {360, 640}, {360, 640});
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, HandlerMayDestroyItsButtonAndAddListeners) {
  button->onClick.AddListener([this] {
    // Added while the click is being delivered. Were it run in the same click, clicks would read
    // 101 instead of 1.
    button->onClick.AddListener([this] { clicks += 100; });
    world.Destroy(*buttonObj);
  });
  Tap(1, {360, 640}, {360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr) << "destroyed selection reads as none";
}

TEST_F(EventSystemTest, AShortcutKeyClicksOneUsableButtonPerPress) {
  button->shortcutKeys = {Key::P, Key::Escape};
  // A second button with the same key, switched on by the first one's click.
  GameObject& otherObj = world.CreateGameObject("Other", &canvas->gameObject());
  otherObj.AddComponent<RectTransform>().sizeDelta = {10, 10};
  auto& other = otherObj.AddComponent<Button>();
  other.shortcutKeys = {Key::P};
  int otherClicks = 0;
  other.onClick.AddListener([&] { ++otherClicks; });
  otherObj.SetActive(false);
  // P is still down when this makes the second button usable, so a search that went on after the
  // first click would also click Other.
  button->onClick.AddListener([&] {
    buttonObj->SetActive(false);
    otherObj.SetActive(true);
  });
  // The key is released for a frame of its own, so that the next call counts as a new press.
  auto press = [&](Key key) {
    input().SetKey(key, true);
    world.Frame(1 / 60.0f);
    input().SetKey(key, false);
    world.Frame(1 / 60.0f);
  };
  input().SetKey(Key::Space, true);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 0) << "a key the button does not list";
  press(Key::P);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 0) << "one click per key press, not a chain";
  press(Key::P);
  EXPECT_EQ(otherClicks, 1);
  buttonObj->SetActive(true);
  button->interactable = false;
  press(Key::Escape);
  EXPECT_EQ(clicks, 1) << "a button that is not interactable ignores its key";
}

TEST_F(EventSystemTest, ASubmitKeyPressesTheMenusDefaultChoiceThatShows) {
  // A pause-like button that Start reaches as a shortcut, and two default choices.
  button->shortcutKeys = {Key::GamepadStart};
  auto addChoice = [&](const char* name, Vector2 at, int rank, int& count) -> Button& {
    GameObject& obj = world.CreateGameObject(name, &canvas->gameObject());
    auto& rt = obj.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    rt.anchoredPosition = at;
    obj.AddComponent<Image>();
    auto& b = obj.AddComponent<Button>();
    b.defaultRank = rank;
    b.onClick.AddListener([&count] { ++count; });
    return b;
  };
  int again = 0, resume = 0;
  Button& playAgain = addChoice("Play Again", {-200, -300}, 1, again);
  Button& continueRun = addChoice("Continue", {200, -300}, 2, resume);
  auto press = [&](Key key) {
    input().SetKey(key, true);
    world.Frame(1 / 60.0f);
    input().SetKey(key, false);
    world.Frame(1 / 60.0f);
  };
  press(Key::GamepadA);
  EXPECT_EQ(resume, 1) << "the highest rank";
  continueRun.interactable = false;
  press(Key::GamepadStart);
  EXPECT_EQ(again, 1) << "the next, while the first cannot be used";
  EXPECT_EQ(clicks, 0) << "Start presses the choice, not its shortcut, while a menu shows";
  playAgain.gameObject().SetActive(false);
  press(Key::GamepadA);
  EXPECT_EQ(again + resume + clicks, 2) << "no choice shows: A does nothing";
  press(Key::GamepadStart);
  EXPECT_EQ(clicks, 1) << "no choice shows: Start acts as its shortcut";

  // A screen above that catches presses (a load) keeps a tap, and so the submit, off the choices.
  playAgain.gameObject().SetActive(true);
  GameObject& cover = world.CreateGameObject("Cover");
  cover.AddComponent<Canvas>().sortingOrder = 100;
  cover.AddComponent<RectTransform>();
  GameObject& dim = world.CreateGameObject("Dim", &cover);
  dim.AddComponent<RectTransform>().StretchToParent();
  dim.AddComponent<Image>().raycastTarget = true;
  press(Key::GamepadA);
  EXPECT_EQ(again, 1) << "covered";
  dim.SetActive(false);
  press(Key::GamepadA);
  EXPECT_EQ(again, 2);
}

TEST_F(EventSystemTest, SecondFingerOnButtonWhileFirstHeldElsewhere) {
  // Fingers are tracked separately: lifting finger 1, which pressed empty space, must neither
  // click the button nor cancel the press that finger 2 holds on it.
  input().FingerDown(1, {50, 50});
  world.Frame(1 / 60.0f);
  input().FingerDown(2, {360, 640});
  world.Frame(1 / 60.0f);
  EXPECT_EQ(events().currentSelectedGameObject(), buttonObj);
  input().FingerUp(1);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 0);
  input().FingerUp(2);
  world.Frame(1 / 60.0f);
  EXPECT_EQ(clicks, 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
