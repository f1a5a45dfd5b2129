// The --trace file on the shipped game, headless: its fields, and that it
// is a pure function of the seed and the input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "app/trace_writer.h"
#include "engine/core/world.h"

#include "tests/app/app_run.h"
#include "tests/support/temp_dir.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_support::Lines;
using test_support::ReadText;
using test_support::RunUpdraft;
using test_support::TempDir;

// Runs the game with `args` plus a trace into `dir` and returns the trace's text. `args` is a
// copy, so the caller's list stays as it was. A bad exit code is reported with EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::string Trace(const TempDir& dir, const std::string& name, std::vector<std::string> args) {
  const std::string path = dir.File(name);
  args.insert(args.end(), {"--trace", path});
  EXPECT_EQ(RunUpdraft(args), 0);
  return ReadText(path);
}

TEST(Trace, TheSameSeedGivesTheSameBytesAndAnotherSeedAnotherTrace) {
  TempDir dir;
  const std::vector<std::string> run = {"--headless", "--bot", "--frames", "900"};
  // Adds the seed to a fresh copy of the shared arguments, so the runs differ in nothing but the
  // seed and the trace's file name.
  auto with = [&](const char* seed) {
    auto args = run;
    args.insert(args.end(), {"--seed", seed});
    return args;
  };
  const std::string a = Trace(dir, "a.jsonl", with("4"));
  const std::string b = Trace(dir, "b.jsonl", with("4"));
  const std::string other = Trace(dir, "c.jsonl", with("5"));
  // Without this, two empty traces would pass as equal.
  ASSERT_EQ(Lines(a).size(), 900u);
  // Compared with == so that a difference does not print two traces of 900 lines each.
  EXPECT_TRUE(a == b) << "two runs of one seed differ";
  EXPECT_NE(a, other);
}

TEST(Trace, EveryFrameCarriesTheStateAndWhatHappened) {
  TempDir dir;
  const std::string text = Trace(dir, "t.jsonl", {"--headless", "--bot", "--seed", "3", "--frames", "1800"});
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 1800u);
  int lands = 0, scenes = 0, pooledLands = 0;
  bool sawPlayer = false, sawMenuWithoutPlayer = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto j = nlohmann::json::parse(lines[i]);
    // Frames count from 1: the first line is frame 1, the last one 1800.
    ASSERT_EQ(j["frame"], static_cast<int>(i) + 1);
    for (const char* key : {"time", "unscaled", "timeScale", "scene", "player", "camera", "score", "best", "level",
                            "levelName", "activeObjects", "events"})
      ASSERT_TRUE(j.contains(key)) << key << " missing in " << lines[i];
    // The unscaled clock advances by 1/60 s on each line whatever the time scale is: about 0.0167
    // on the first line and 30 on the last.
    EXPECT_NEAR(j["unscaled"].get<double>(), (i + 1) / 60.0, 1e-3);
    if (j["scene"] == "Menu" && j["player"].is_null()) sawMenuWithoutPlayer = true;
    // The player is null or an object, and an object is allowed in LevelVertical alone. There the
    // level must have a name and the camera a size above zero.
    if (j["player"].is_object()) {
      sawPlayer = true;
      for (const char* key : {"x", "y", "vx", "vy", "trigger"}) ASSERT_TRUE(j["player"].contains(key));
      EXPECT_EQ(j["scene"], "LevelVertical");
      EXPECT_TRUE(j["levelName"].is_string());
      EXPECT_GT(j["camera"]["size"].get<double>(), 0);
    }
    for (const auto& e : j["events"]) {
      ASSERT_TRUE(e.contains("type"));
      if (e["type"] == "land") {
        ++lands;
        // Landings with another key or with null count in `lands` but not here.
        if (e["key"] == "NormalPlatform" || e["key"] == "BreakablePlatform") ++pooledLands;
      }
      if (e["type"] == "scene") ++scenes;
    }
  }
  // These two flags show that the conditional checks in the loop really ran. Without them a trace
  // with no player at all would pass.
  EXPECT_TRUE(sawMenuWithoutPlayer);
  EXPECT_TRUE(sawPlayer);
  // A reload within the 1800 frames would raise this count, so a change to the seed, the length or
  // the bot can break it.
  EXPECT_EQ(scenes, 2) << "the menu, then the game";
  EXPECT_GT(lands, 0);
  EXPECT_GT(pooledLands, 0) << "landings on pooled platforms carry the pool's key";
  // The load of the menu must already be in the first line, not lost before the trace begins.
  const auto first = nlohmann::json::parse(lines.front());
  EXPECT_EQ(first["events"][0]["type"], "scene");
  EXPECT_EQ(first["events"][0]["name"], "Menu");
}

TEST(Trace, WithObjectsEachLineListsTheLevelObjectsInView) {
  TempDir dir;
  const std::string plain = Trace(dir, "plain.jsonl", {"--headless", "--bot", "--seed", "3", "--frames", "1800"});
  const std::string text =
      Trace(dir, "objects.jsonl", {"--headless", "--bot", "--seed", "3", "--frames", "1800", "--trace-objects"});
  const auto lines = Lines(text), plainLines = Lines(plain);
  ASSERT_EQ(lines.size(), plainLines.size());
  bool sawPlatform = false, sawSolid = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto j = nlohmann::json::parse(lines[i]);
    ASSERT_TRUE(j.contains("objects")) << lines[i];
    const float cameraY = j["camera"].is_object() ? j["camera"]["y"].get<float>() : 0;
    const float half = j["camera"].is_object() ? j["camera"]["size"].get<float>() : 0;
    for (const auto& o : j["objects"]) {
      for (const char* key : {"kind", "x", "y", "w", "h", "sprite", "state"}) ASSERT_TRUE(o.contains(key)) << o;
      EXPECT_LE(std::abs(o["y"].get<float>() - cameraY), half + 4) << "out of view: " << o;
      if (o["kind"] == "NormalPlatform") {
        sawPlatform = true;
        EXPECT_GT(o["w"].get<float>(), 1.0f);
        EXPECT_EQ(o["sprite"].get<std::string>().rfind("platform", 0), 0u) << o;
      }
      if (o["state"] == "solid") sawSolid = true;
    }
    // The objects are an addition: without them the line is the plain trace's.
    j.erase("objects");
    EXPECT_EQ(j, nlohmann::json::parse(plainLines[i]));
  }
  EXPECT_TRUE(sawPlatform);
  EXPECT_TRUE(sawSolid);
  EXPECT_NE(RunUpdraft({"--headless", "--frames", "10", "--trace-objects"}), 0);
}

TEST(Trace, AFallShowsInTheTraceAndEndsTheRunOfTheSummary) {
  TempDir dir;
  // Steered left during the drop and let go, the character misses every platform below the spawn.
  test_support::WriteText(dir.File("left.txt"), "1 down 0 20 600\n21 up 0\n");
  testing::internal::CaptureStdout();
  const std::string text = Trace(dir, "t.jsonl", {"--headless", "--scene", "LevelVertical", "--seed", "8", "--input",
                                                  dir.File("left.txt"), "--frames", "900", "--summary"});
  const auto out = Lines(testing::internal::GetCapturedStdout());
  ASSERT_FALSE(out.empty());
  int deathFrame = 0;
  for (const std::string& line : Lines(text)) {
    const auto j = nlohmann::json::parse(line);
    for (const auto& e : j["events"])
      if (e["type"] == "death") {
        EXPECT_EQ(e["cause"], "fall");
        if (!deathFrame) deathFrame = j["frame"];
      }
  }
  ASSERT_GT(deathFrame, 0);
  const auto summary = nlohmann::json::parse(out.back());
  EXPECT_EQ(summary["frames"], 900);
  EXPECT_EQ(summary["seed"], 8);
  ASSERT_EQ(summary["runs"].size(), 1u);
  EXPECT_EQ(summary["runs"][0]["endCause"], "fall");
  EXPECT_EQ(summary["runs"][0]["continued"], false);
  EXPECT_EQ(summary["runs"][0]["deaths"][0]["frame"], deathFrame);
  EXPECT_NEAR(summary["runs"][0]["seconds"].get<double>(), deathFrame / 60.0, 0.05);
  EXPECT_GE(summary["best"].get<int>(), summary["runs"][0]["score"].get<int>());
}

TEST(TraceExact, HexFloatsAreTheExactBits) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0x0p+0"},        {-0.0, "-0x0p+0"},       {1.0, "0x1p+0"},
      {1.5, "0x1.8p+0"},      {-10.0, "-0x1.4p+3"},    {0.1f, "0x1.99999ap-4"},
      {1.0 / 3, "0x1.5555555555555p-2"},                {5e-324, "0x0.0000000000001p-1022"},
      {inf, "inf"},           {-inf, "-inf"},          {std::nan(""), "nan"},
  };
  for (const auto& c : cases) {
    std::string out;
    TraceWriter::AppendHexFloat(out, c.value);
    EXPECT_EQ(out, c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(out.c_str(), nullptr), c.value) << out;
    }
  }
  // Every finite float reads back to its own bits.
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    std::string out;
    TraceWriter::AppendHexFloat(out, f);
    ASSERT_EQ(static_cast<float>(std::strtod(out.c_str(), nullptr)), f) << out;
  }
}

TEST(TraceExact, AnUlpAnywhereInTheWorldChangesTheExactLineOnly) {
  auto lines = [](float x) {
    World world;
    world.CreateGameObject("Gear").transform().SetPosition({x, 2.5f, 0});
    world.RunFrames(1);
    std::string rounded, exact;
    TraceWriter::FormatFrame(world, {}, rounded);
    TraceWriter::FormatFrame(world, {}, exact, TraceNumbers::kExact);
    return std::make_pair(rounded, exact);
  };
  const auto a = lines(1.25f), b = lines(std::nextafter(1.25f, 2.0f));
  EXPECT_EQ(a.first, b.first) << "4 decimals hide it";
  EXPECT_NE(a.second, b.second);
  EXPECT_EQ(a.second, lines(1.25f).second);
}

TEST(TraceExact, TheSameRunInExactBitsWithTheWorldsHash) {
  TempDir dir;
  const std::vector<std::string> run = {"--headless", "--bot", "--seed", "6", "--frames", "600"};
  auto exactArgs = run;
  exactArgs.push_back("--trace-exact");
  const auto rounded = Lines(Trace(dir, "rounded.jsonl", run));
  const auto exact = Lines(Trace(dir, "exact.jsonl", exactArgs));
  ASSERT_EQ(exact.size(), rounded.size());
  EXPECT_EQ(exact, Lines(Trace(dir, "again.jsonl", exactArgs)));
  auto read = [](const nlohmann::json& j) { return std::strtod(j.get<std::string>().c_str(), nullptr); };
  int players = 0;
  std::set<std::string> hashes;
  for (std::size_t i = 0; i < exact.size(); ++i) {
    const auto e = nlohmann::json::parse(exact[i]);
    const auto r = nlohmann::json::parse(rounded[i]);
    EXPECT_EQ(e["frame"], r["frame"]);
    EXPECT_EQ(e["events"], r["events"]);
    EXPECT_NEAR(read(e["time"]), r["time"].get<double>(), 1e-4);
    ASSERT_TRUE(e["worldHash"].is_string());
    EXPECT_EQ(e["worldHash"].get<std::string>().size(), 16u);
    hashes.insert(e["worldHash"].get<std::string>());
    if (!e["player"].is_object()) continue;
    ++players;
    for (const char* key : {"x", "y", "vx", "vy"}) {
      const double bits = read(e["player"][key]);
      EXPECT_NEAR(bits, r["player"][key].get<double>(), 1e-4) << key << " in " << exact[i];
      EXPECT_EQ(static_cast<double>(static_cast<float>(bits)), bits) << "a float's bits: " << exact[i];
    }
  }
  EXPECT_GT(players, 0);
  EXPECT_GT(hashes.size(), exact.size() / 2) << "the world's hash follows the world";
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
