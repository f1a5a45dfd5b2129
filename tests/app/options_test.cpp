#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

std::optional<Options> Parse(std::vector<std::string> args, std::string* error) {
  std::vector<char*> argv;
  // The program name fills slot 0, so an empty `args` still gives an argc of 1. The other pointers
  // lead into `args`, which is gone once the call is over.
  static std::string program = "updraft";
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(Options, ParsesTheDocumentedOptions) {
  std::string error;
  auto o = Parse({"--headless", "--frames", "30", "--seed", "4294967295", "--data-dir", "/tmp/x", "--scene",
                  "LevelVertical", "--bot", "--input", "replay.txt"},
                 &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 30);
  EXPECT_TRUE(o->seeded);
  // This is 2^32 - 1, the largest 32-bit seed; the refusal table tries the next number up.
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->scene, "LevelVertical");
  EXPECT_TRUE(o->bot);
  EXPECT_EQ(o->inputPath, "replay.txt");
}

TEST(Options, RefusesBadValuesWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"--frames"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--seed", "4294967296"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot"},
      {{"--wat"}, "unknown option --wat"},
      {{"--window"}, "--window"},
      {{"--window", "720"}, "--window"},
      {{"--window", "720x"}, "--window"},
      {{"--window", "32x1280"}, "--window"},
      {{"--window", "720x99999"}, "--window"},
      {{"--seconds", "0"}, "--seconds"},
      {{"--seconds", "ten"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--frames", "10", "--seconds", "1"}, "not both"},
      {{"--seconds", "1", "--frames", "10"}, "not both"},
      {{"--trace"}, "--trace"},
      {{"--record", ""}, "--record"},
      {{"--replay", "a", "--bot"}, "drop --bot"},
      {{"--replay", "a", "--seed", "3"}, "drop --seed"},
      {{"--replay", "a", "--record", "b"}, "not both"},
      {{"--no-continue"}, "add --bot"},
      {{"--bot-lose-at", "5"}, "add --bot"},
      {{"--bot", "--bot-lose-at", "-1"}, "--bot-lose-at"},
      {{"--bot", "--bot-lose-at"}, "--bot-lose-at"},
      // Plain decimal only: no hexadecimal, white space, signs or exponents.
      {{"--seconds", "0x10"}, "--seconds"},
      {{"--seconds", "1e2"}, "--seconds"},
      {{"--seconds", " 5"}, "--seconds"},
      {{"--seconds", "5."}, "--seconds"},
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seed", " 5"}, "--seed"},
      {{"--seed", "+5"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--frames", "5 "}, "--frames"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Options, AWindowSizeIsWidthByHeight) {
  std::string error;
  auto o = Parse({"--window", "720x1280"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->windowWidth, 720);
  EXPECT_EQ(o->windowHeight, 1280);
  EXPECT_EQ(Parse({}, &error)->windowWidth, 0) << "no option: the platform's default";
}

TEST(Options, SecondsCountSixtyFramesEach) {
  std::string error;
  auto o = Parse({"--seconds", "2.5", "--trace", "t.jsonl", "--summary", "--verbose", "--bot", "--no-continue",
                  "--record", "r.replay"},
                 &error);
  ASSERT_TRUE(o) << error;
  // 2.5 seconds times 60 is 150 frames.
  EXPECT_EQ(o->frames, 150);
  EXPECT_EQ(o->tracePath, "t.jsonl");
  EXPECT_TRUE(o->summary);
  EXPECT_TRUE(o->verbose);
  EXPECT_TRUE(o->noContinue);
  EXPECT_EQ(o->recordPath, "r.replay");
}

TEST(Options, TheHelpNamesEveryOption) {
  const std::string help = UsageText();
  // This list is kept by hand, so a new option is checked only once it is added here.
  for (const char* option : {"--headless", "--frames", "--seconds", "--screenshot", "--input", "--bot", "--no-continue",
                             "--bot-lose-at", "--scene", "--seed", "--data-dir", "--trace", "--summary", "--verbose", "--record",
                             "--replay", "--fullscreen", "--window", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(Options, AScreenshotRendersSomeFramesByDefault) {
  std::string error;
  auto o = Parse({"--screenshot", "out.png"}, &error);
  ASSERT_TRUE(o);
  // Any positive count passes, so the default can change without breaking this test.
  EXPECT_GT(o->frames, 0);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
