#include "engine/input/backend/sdl_gamepads.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

// A controller that SDL makes up (its virtual joystick): no device needed.
class VirtualController {
 public:
  VirtualController() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualController() { Unplug(); }
  bool ok() const { return joystick_ != nullptr; }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void StickX(float x) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767.0f));
  }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class SdlGamepadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS), 0) << SDL_GetError();
    gamepads_ = std::make_unique<SdlGamepads>(Input::Of(world_));
  }
  void TearDown() override {
    gamepads_.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
  }
  // What the desktop's frame does: SDL's events to the feed, then a frame.
  void Frame() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) gamepads_->HandleEvent(e);
    world_.Frame(1.0f / 60.0f);
  }
  Input& input() { return Input::Of(world_); }

  World world_;
  std::unique_ptr<SdlGamepads> gamepads_;
};

TEST_F(SdlGamepadsTest, AControllerPluggedInIsNamedAndUnpluggingForgetsIt) {
  EXPECT_EQ(input().gamepadName(), "");
  VirtualController pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  Frame();
  // SDL's name for it, as the pixel font shows it.
  const std::string name = input().gamepadName();
  EXPECT_NE(name, "");
  for (char c : name) EXPECT_TRUE(c >= 32 && c < 127 && !(c >= 'a' && c <= 'z')) << name;
  const int changes = input().gamepadChanges();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame();
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1);
  // Pulled out mid-press: its controls let go and its name goes.
  pad.Unplug();
  Frame();
  EXPECT_EQ(input().gamepadName(), "");
  EXPECT_GT(input().gamepadChanges(), changes);
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0);
  EXPECT_FALSE(input().GetKey(Key::GamepadRight));
}

TEST_F(SdlGamepadsTest, DpadAndStickSteerAsTheKeysDo) {
  VirtualController pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  Frame();
  const struct {
    float stick;
    bool dpadLeft;
    float axis;
  } cases[] = {
      {0, false, 0},     {0.9f, false, 1},  {0.4f, false, 1},  // past the press point, held down to the release point
      {0.2f, false, 0},  {0.4f, false, 0},  {-0.6f, false, -1}, {0, true, -1},
      {0.9f, true, 0},  // both ways at once: no steering, as with two keys
      {0, false, 0},
  };
  for (const auto& c : cases) {
    pad.StickX(c.stick);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.dpadLeft);
    Frame();
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), c.axis) << "stick " << c.stick << " d-pad left " << c.dpadLeft;
  }
}

TEST_F(SdlGamepadsTest, AAndStartGoDownOnceAPress) {
  VirtualController pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  Frame();
  EXPECT_TRUE(input().GetKeyDown(Key::GamepadA));
  EXPECT_TRUE(input().GetKeyDown(Key::GamepadStart));
  Frame();
  EXPECT_TRUE(input().GetKey(Key::GamepadA));
  EXPECT_FALSE(input().GetKeyDown(Key::GamepadA));
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  Frame();
  EXPECT_FALSE(input().GetKey(Key::GamepadA));
  EXPECT_TRUE(input().GetKey(Key::GamepadStart));
}

TEST_F(SdlGamepadsTest, TwoControllersSteerTogetherAndTheOtherStaysNamed) {
  VirtualController first;
  VirtualController second;
  ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
  Frame();
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  second.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frame();
  first.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Frame();
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), -1) << "the second still holds left";
  first.Unplug();
  Frame();
  EXPECT_NE(input().gamepadName(), "");
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), -1);
}

TEST_F(SdlGamepadsTest, FocusLossLetsGoUntilTheControlMovesAgain) {
  VirtualController pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame();
  input().ReleaseAll();
  gamepads_->ReleaseAll();
  Frame();
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Frame();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Frame();
  EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
