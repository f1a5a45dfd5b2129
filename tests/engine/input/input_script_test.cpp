#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

TEST(InputScript, ParsesEveryEventAndRoundTrips) {
  std::string error;
  auto script = InputScript::Parse(
      "# steer right, then left\n"
      "1 down 0 600 400\n"
      "\n"
      "2 move 0 610.5 -3   # drag\n"
      "3 key left down\n"
      "3 key a up\n"
      "3 key pad-start down\n"
      "4 up 0\n"
      "5 release\n",
      &error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events();
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].kind, InputEvent::Kind::Down);
  EXPECT_EQ(e[1].position, Vector2(610.5f, -3));
  EXPECT_EQ(e[2].key, Key::Left);
  EXPECT_EQ(e[3].kind, InputEvent::Kind::KeyUp);
  EXPECT_EQ(e[4].key, Key::GamepadStart);
  EXPECT_EQ(e[6].kind, InputEvent::Kind::Release);
  auto again = InputScript::Parse(script->ToText(), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->ToText(), script->ToText());
}

TEST(InputScript, BadLinesNameTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 down 0 1 2\nx up 0", "line 2: frame 'x'"},
      {"0 up 0", "line 1: frame '0'"},
      {"5 up 0\n3 up 0", "line 2: frame 3 comes before frame 5"},
      {"1 jump", "line 1: unknown event 'jump'"},
      {"1 down 0 1", "line 1: expected"},
      {"1 down zero 1 2", "line 1: finger 'zero'"},
      {"1 move 0 1 nan", "line 1: y 'nan'"},
      {"1 key q down", "line 1: unknown key 'q'"},
      {"1 key left pressed", "line 1: key state 'pressed'"},
      // Finite as a double, infinite as a float: its own writer could not read it back.
      {"1 down 0 1e39 2", "line 1: x '1e39'"},
      {"1 move 0 1 -2e6", "line 1: y '-2e6'"},
      {"1 up 99999999999999999999", "line 1: finger '99999999999999999999'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, &error)) << c.text;
    // rfind from position 0 matches at the start only, so each expected text is a prefix and the
    // rest of the message may change freely.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

TEST(InputScript, ANulByteIsRefusedNotCutShort) {
  using namespace std::string_literals;
  // The s suffix keeps the full length. A plain literal would end at the first NUL, and "1 up 0"
  // alone would parse as a good line. Even a NUL inside a comment is refused.
  for (const std::string& text : {"1 up 0\0junk"s, "1 down 0\0 1 2"s, "1\0 release"s, "# note\0\n1 release"s}) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, &error)) << error;
    EXPECT_NE(error.find("NUL"), std::string::npos) << error;
  }
}

TEST(InputScript, TheLargestCoordinatesRoundTrip) {
  std::string error;
  // One million is still accepted in both directions. Near it the writer needs enough digits:
  // 999999.9 printed with six significant ones would come back as 1000000.
  auto script = InputScript::Parse("1 down 0 -1000000 1000000\n2 move 0 0.000001 999999.9\n", &error);
  ASSERT_TRUE(script) << error;
  auto again = InputScript::Parse(script->ToText(), &error);
  ASSERT_TRUE(again) << error << "\n" << script->ToText();
  ASSERT_EQ(again->events().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(again->events()[i].position.x, script->events()[i].position.x);
    EXPECT_EQ(again->events()[i].position.y, script->events()[i].position.y);
  }
}

TEST(InputScript, MissingFileIsAnErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/replay.txt", &error));
  EXPECT_NE(error.find("/nonexistent/replay.txt"), std::string::npos);
}

TEST(InputScript, TouchListKeepsArrivalOrderAndDropsLiftedFingers) {
  World world;
  std::string error;
  auto script = InputScript::Parse(
      "1 down 7 600 100\n"
      "2 down 3 100 100\n"
      "3 move 7 650 120\n"
      "4 up 7\n"
      "5 down 7 500 50\n"
      "6 up 99\n",  // a finger never down changes nothing
      &error);
  ASSERT_TRUE(script) << error;
  InputScriptPlayer& player = InputScriptPlayer::Play(world, *script);
  Input& input = Input::Of(world);

  // Each single-frame run plays the next line of the script: frame 1 puts finger 7 down.
  world.RunFrames(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.GetTouch(0).began);
  world.RunFrames(1);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 3);  // the newest is last
  EXPECT_FALSE(input.GetTouch(0).began);
  world.RunFrames(1);
  // A move updates the touch in its place, so finger 7 keeps index 0.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(650, 120));
  world.RunFrames(1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  ASSERT_EQ(input.released().size(), 1u);
  // The up event carries no coordinates. The released touch reports where the finger last was,
  // from the move in frame 3.
  EXPECT_EQ(input.released()[0].position, Vector2(650, 120));
  world.RunFrames(1);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);  // back down: arrives after finger 3
  // The event for frame 6 is still to come, even though it will change no touch.
  EXPECT_FALSE(player.finished());
  world.RunFrames(1);
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, KeysDriveTheHorizontalAxis) {
  World world;
  InputScript script;
  script.Add({InputEvent::Kind::KeyDown, 1, 0, {}, Key::D});
  script.Add({InputEvent::Kind::KeyDown, 2, 0, {}, Key::Left});
  script.Add({InputEvent::Kind::KeyUp, 3, 0, {}, Key::D});
  script.Add({InputEvent::Kind::Release, 4, 0, {}, Key::Count});
  InputScriptPlayer::Play(world, script);
  Input& input = Input::Of(world);
  // D alone gives 1, D and Left together cancel to 0, Left alone gives -1, and Release lets go of
  // Left without a key event for it.
  const float expected[] = {1, 0, -1, 0};
  for (float axis : expected) {
    world.RunFrames(1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), axis) << world.time().frameCount();
  }
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
