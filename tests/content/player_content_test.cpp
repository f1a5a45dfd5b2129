#include "content/player_content.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/content_error.h"
#include "tests/content/content_text.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using test_content::RemoveKey;
using test_content::ColorOf;
using test_content::Replace;
using test_content::ReplaceValue;
using test_content::ShippedJson;
using test_content::ShippedText;

// The parser receives the text itself; this path serves as the label its messages begin with.
const std::string kPlayerFile = "content/player.json";

// An empty result means the text was accepted. Only ContentError is caught, so an exception of an
// unrelated type escapes and fails the test.
std::string PlayerErrorOf(const std::string& text) {
  try {
    ParsePlayerContent(text, kPlayerFile);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

Vector2 PairOf(const nlohmann::json& xy) { return Vector2(xy.at(0).get<float>(), xy.at(1).get<float>()); }

/// A number is a range of one value.
void ExpectRange(const FloatRange& range, const nlohmann::json& written, const char* what) {
  const bool pair = written.is_array();
  EXPECT_EQ(range.min, (pair ? written.at(0) : written).get<float>()) << what;
  EXPECT_EQ(range.max, (pair ? written.at(1) : written).get<float>()) << what;
}

TEST(PlayerContent, ShippedFileReadsAsItIsWritten) {
  const PlayerContentData d = LoadPlayerContent(std::string(UPDRAFT_SOURCE_DIR) + "/content/player.json");
  // The same floats a plain JSON reading gives: the parser must not shift a value by a rounding.
  const nlohmann::json j = ShippedJson("player.json");
  const nlohmann::json& c = j.at("character");
  EXPECT_EQ(d.spawn, PairOf(c.at("spawn")));
  EXPECT_EQ(d.box, PairOf(c.at("box")));
  EXPECT_EQ(d.movementSpeed, c.at("movementSpeed").get<float>());
  EXPECT_EQ(d.risingGravity, c.at("gravity").at("rising").get<float>());
  EXPECT_EQ(d.fallingGravity, c.at("gravity").at("falling").get<float>());
  EXPECT_EQ(d.wrapInset, c.at("wrapInset").get<float>());
  EXPECT_EQ(d.ringFadeSeconds, c.at("ring").at("fadeSeconds").get<float>());
  EXPECT_EQ(d.ringEndsEarlySeconds, c.at("ring").at("endsEarlySeconds").get<float>());
  EXPECT_EQ(d.flyTrailColor, ColorOf(c.at("flyTrailColor")));
  EXPECT_EQ(d.ringSize, c.at("ringSize").get<float>());

  const nlohmann::json& particles = c.at("particles");
  const struct {
    const char* name;
    const ParticleLookData& look;
  } systems[] = {{"dustTrail", d.dustTrail}, {"jumpTrail", d.jumpTrail}, {"destroyBurst", d.destroyBurst},
                 {"flyTrail", d.flyTrail}};
  for (const auto& s : systems) {
    const nlohmann::json& p = particles.at(s.name);
    EXPECT_EQ(s.look.offset, PairOf(p.at("offset"))) << s.name;
    EXPECT_EQ(s.look.loop, p.at("loop").get<bool>()) << s.name;
    ExpectRange(s.look.lifetime, p.at("lifetime"), s.name);
    ExpectRange(s.look.speed, p.at("speed"), s.name);
    ExpectRange(s.look.size, p.at("size"), s.name);
    ASSERT_EQ(s.look.bursts.size(), p.at("bursts").size()) << s.name;
    for (std::size_t i = 0; i < s.look.bursts.size(); ++i)
      EXPECT_EQ(s.look.bursts[i].count, p.at("bursts")[i].at("count").get<int>()) << s.name;
    EXPECT_EQ(s.look.shape, p.at("shape") == "circle" ? ParticleShapeType::Circle : ParticleShapeType::Cone) << s.name;
    EXPECT_EQ(s.look.direction, PairOf(p.at("direction"))) << s.name;
    EXPECT_EQ(s.look.spread, p.at("spread").get<float>()) << s.name;
  }

  const nlohmann::json& column = j.at("startColumn");
  ASSERT_EQ(d.startColumn.size(), column.at("platforms").size());
  for (std::size_t i = 0; i < d.startColumn.size(); ++i) {
    const nlohmann::json& p = column.at("platforms")[i];
    EXPECT_EQ(d.startColumn[i].at, Vector2(p.at("x").get<float>(), p.at("y").get<float>())) << i;
    EXPECT_EQ(d.startColumn[i].breakable, p.at("breakable").get<bool>()) << i;
  }
  ASSERT_EQ(d.spikes.size(), column.at("spikes").size());
  for (std::size_t i = 0; i < d.spikes.size(); ++i)
    EXPECT_EQ(d.spikes[i], Vector2(column.at("spikes")[i].at("x").get<float>(), column.at("spikes")[i].at("y").get<float>()));
}

TEST(PlayerContent, BadFieldsNameTheFileAndTheField) {
  const std::string good = ShippedText("player.json");
  ASSERT_EQ(PlayerErrorOf(good), "");
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {RemoveKey(good, "movementSpeed"), "character.movementSpeed: missing"},
      {ReplaceValue(good, "movementSpeed", R"("10")"), "character.movementSpeed: must be a number"},
      {ReplaceValue(good, "movementSpeed", "-1"), "character.movementSpeed: must not be negative"},
      // Finite as a double, not as a float.
      {ReplaceValue(good, "ringSize", "1e300"), "character.ringSize: must be from -1000000 to 1000000"},
      {ReplaceValue(good, "ringSize", "1e5"), "character.ringSize: must be at most 100"},
      {ReplaceValue(good, "movementSpeed", "1e30"),
       "character.movementSpeed: must be from -1000000 to 1000000"},
      {ReplaceValue(good, "movementSpeed", "5000"), "character.movementSpeed: must be from 0 to 1000"},
      {Replace(good, R"("ringSize":)", R"("ringSize": 2, "ringSize":)"), "character.ringSize: the key is repeated"},
      {ReplaceValue(good, "flyTrailColor", "[1, 1.2, 0.25, 1]"), "character.flyTrailColor[1]: must be from 0 to 1"},
      {ReplaceValue(good, "flyTrailColor", "[1, -0.1, 0.25, 1]"), "character.flyTrailColor[1]: must be from 0 to 1"},
      {ReplaceValue(good, "flyTrailColor", "[1, 0.82, 0.25]"),
       "character.flyTrailColor: must be [red, green, blue, alpha]"},
      {ReplaceValue(good, "spawn", R"([0, "2"])"), "character.spawn[1]: must be a number"},
      {ReplaceValue(good, "spawn", R"({"x": 0, "y": 2})"), "character.spawn: must be [x, y]"},
      {ReplaceValue(good, "ringSize", "0"), "character.ringSize: must be more than 0"},
      {Replace(good, R"("dustTrail": {)", R"("dustTrial": {)"), "character.particles.dustTrail: missing"},
      {ReplaceValue(good, "loop", "0", "dustTrail"),
       "character.particles.dustTrail.loop: must be true or false"},
      {ReplaceValue(good, "duration", "0", "dustTrail"),
       "character.particles.dustTrail.duration: must be more than 0"},
      {ReplaceValue(good, "lifetime", "[0.5, 0.3]", "dustTrail"),
       "character.particles.dustTrail.lifetime: max must not be less than min"},
      {ReplaceValue(good, "speed", "[-1, 2.5]", "dustTrail"),
       "character.particles.dustTrail.speed: must not be negative"},
      {ReplaceValue(good, "speed", "[1, 2, 3]", "dustTrail"),
       "character.particles.dustTrail.speed: must be a number or [min, max]"},
      {ReplaceValue(good, "count", "8.5", "dustTrail"),
       "character.particles.dustTrail.bursts[0].count: must be a whole number from 1 to 10000"},
      {ReplaceValue(good, "time", "-1", "dustTrail"),
       "character.particles.dustTrail.bursts[0].time: must not be negative"},
      {ReplaceValue(good, "shape", R"("Cone")", "dustTrail"),
       "character.particles.dustTrail.shape: must be \"cone\" or \"circle\""},
      {ReplaceValue(good, "direction", "[0, 0]", "dustTrail"),
       "character.particles.dustTrail.direction: must not be [0, 0]"},
      {ReplaceValue(good, "spread", "181", "dustTrail"),
       "character.particles.dustTrail.spread: must be from 0 to 180"},
      {ReplaceValue(good, "rate", "-40", "jumpTrail"), "character.particles.jumpTrail.rate: must not be negative"},
      {RemoveKey(good, "y", "startColumn"),
       "startColumn.platforms[0].y: missing"},
      {ReplaceValue(good, "breakable", R"("no")", "startColumn"),
       "startColumn.platforms[0].breakable: must be true or false"},
      {ReplaceValue(good, "spikes", "[[-3.5, 7.5]]"), "startColumn.spikes[0]: must be an object"},
      {"[]", "(top level): must be an object"},
      {RemoveKey(good, "falling"), "character.gravity.falling: missing"},
      // Gravity pulls down: an upward one would carry the character off the top.
      {ReplaceValue(good, "rising", "9.8"), "character.gravity.rising: must be from -1000 to -0.001"},
      {ReplaceValue(good, "wrapInset", "-1"), "character.wrapInset: must be from 0 to 100"},
      {ReplaceValue(good, "endsEarlySeconds", "2"), "character.ring.endsEarlySeconds: must be from 0 to 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlayerErrorOf(c.text), kPlayerFile + ": " + c.message);
}

TEST(PlayerContent, ListsMustBeListsAndTheColumnNotEmpty) {
  const std::string good = ShippedText("player.json");
  const std::size_t from = good.find(R"("platforms": [)");
  const std::size_t to = good.find("],", from);
  ASSERT_NE(to, std::string::npos);
  std::string empty = good;
  empty.replace(from, to - from + 1, R"("platforms": [])");
  EXPECT_EQ(PlayerErrorOf(empty), kPlayerFile + ": startColumn.platforms: must list at least one platform");
  EXPECT_EQ(PlayerErrorOf(ReplaceValue(good, "bursts", "0", "jumpTrail")),
            kPlayerFile + ": character.particles.jumpTrail.bursts: must be an array");
  EXPECT_EQ(PlayerErrorOf(ReplaceValue(good, "spikes", R"({"x": 3.5, "y": 16.5})")),
            kPlayerFile + ": startColumn.spikes: must be an array");
  EXPECT_EQ(PlayerErrorOf(good.substr(0, good.size() / 2)).rfind(kPlayerFile + ": not valid JSON (", 0), 0u);
  // Too large even for a double: the JSON library's own range error, still a ContentError.
  EXPECT_EQ(PlayerErrorOf(ReplaceValue(good, "ringSize", "1e999")).rfind(kPlayerFile + ": not valid JSON (", 0),
            0u);
}

TEST(PlayerContent, AnUnreadableFileIsAContentError) {
  try {
    // Goes through the loading function, since the parser never opens a file and could not show
    // this failure.
    LoadPlayerContent("/nonexistent/player.json");
    ADD_FAILURE() << "no error";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("/nonexistent/player.json: cannot be read (", 0), 0u) << e.what();
  }
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft
